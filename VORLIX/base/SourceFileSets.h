#pragma once

// Which files count as source or text when a feature walks a project folder,
// and which folders it skips. Features add their own names on top.

#include <array>
#include <string_view>

namespace vorlix {

// Lower case, without the dot.
inline constexpr std::array<std::string_view, 58> sourceCodeExtensions{
    "swift", "m",    "mm",   "h",      "hpp",  "c",    "cc",    "cpp",     "cs",  "zig",  "rs",  "go",
    "java",  "kt",   "kts",  "scala",  "ts",   "tsx",  "js",    "jsx",     "mjs", "cjs",  "vue", "svelte",
    "html",  "css",  "scss", "sass",   "py",   "rb",   "php",   "pl",      "lua", "ex",   "exs", "erl",
    "elm",   "sh",   "bash", "zsh",    "fish", "nu",   "json",  "yaml",    "yml", "toml", "ini", "cfg",
    "env",   "xml",  "plist", "md",    "txt",  "rst",  "sql",   "graphql", "gql", "proto"};

// Compared with a folder's name exactly, case included.
inline constexpr std::array<std::string_view, 21> skippedDirectoryNames{
    ".git",      ".idea",   ".vscode", "node_modules", ".next",      ".turbo", ".venv",
    "venv",      "__pycache__", ".pytest_cache", ".build", ".swiftpm", "DerivedData", "Pods",
    "zig-out",   ".zig-cache", "build", "dist",         "out",        "target", ".gradle"};

// Whether the lower-cased text after the last dot of `name` is a source
// extension.
bool isSourceFile(std::string_view name);
bool isSkippedDirectory(std::string_view name);

}  // namespace vorlix

/*
 * Holds the preview's sample text as constant tables. The segments of all rows lie end to end in
 * one array, and a second array gives the index at which each row stops; sampleRow() cuts a row
 * out between two neighbouring ends. isRuleRow() tells which rows have a line to be carried on to
 * the right edge, since the table holds only their first 8 cells. The two arrays must be changed
 * together, and the row numbers in isRuleRow() must follow when rows are added or moved.
 */
#include "cli/ThemeSample.h"

#include <array>
#include <initializer_list>

namespace nimbrel::cli::listThemes {
namespace {

using Role = SampleSegment::Role;

constexpr SampleSegment text(std::string_view bytes) { return {bytes, Role::text, 0}; }
// The index is what sets this apart from text(), which leaves it 0. Segments with another role are
// written out in braces in the table.
constexpr SampleSegment ink(std::uint8_t palette, std::string_view bytes) { return {bytes, Role::palette, palette}; }

// The gutter's number equals rule_palette in the header, so a rule's first cells and its
// continuation share a colour; change both together.
constexpr std::uint8_t gutter = 238, keyword = 5, type = 12, function = 2, number = 4, string = 10;

// The bar has to be the eighth cell of each gutter, as in "   1   │ ", to line up with the joints
// ┬, ┼ and ┴ of the rule rows.
constexpr SampleSegment gutterOf(std::string_view bytes) { return ink(gutter, bytes); }

constexpr std::string_view sample_file = "fizzbuzz.zig";

// Each row's segments, end to end in one table.
constexpr SampleSegment segments[] = {
    // 0
    ink(2, "→"), text(" "), ink(4, "bat"), text(" "), {sample_file, Role::palette_underlined, 6},
    // 1
    gutterOf("───────┬"),
    // 2
    gutterOf("       │ "), text("File: "), {sample_file, Role::bold, 0},
    // 3
    gutterOf("───────┼"),
    // 4
    gutterOf("   1   │ "), ink(keyword, "const"), text(" std "), ink(keyword, "="), text(" "), ink(function, "@import"),
    text("("), ink(string, "\"std\""), text(");"),
    // 5
    gutterOf("   2   │"),
    // 6
    gutterOf("   3   │ "), ink(keyword, "pub"), text(" "), ink(type, "fn"), text(" "), ink(function, "main"), text("() "),
    ink(keyword, "!"), ink(type, "void"), text(" {"),
    // 7
    gutterOf("   4   │ "), text("    "), ink(keyword, "const"), text(" stdout "), ink(keyword, "="), text(" std.io."),
    ink(function, "getStdOut"), text("()."), ink(function, "writer"), text("();"),
    // 8
    gutterOf("   5   │ "), text("    "), ink(keyword, "var"), text(" i: "), ink(type, "usize"), text(" "),
    ink(keyword, "="), text(" "), ink(number, "1"), text(";"),
    // 9
    gutterOf("   6   │ "), text("    "), ink(keyword, "while"), text(" (i "), ink(keyword, "<="), text(" "),
    ink(number, "16"), text(") : (i "), ink(keyword, "+="), text(" "), ink(number, "1"), text(") {"),
    // 10
    gutterOf("   7   │ "), text("        "), ink(keyword, "if"), text(" (i "), ink(keyword, "%"), text(" "),
    ink(number, "15"), text(" "), ink(keyword, "=="), text(" "), ink(number, "0"), text(") {"),
    // 11
    gutterOf("   8   │ "), text("            "), ink(keyword, "try"), text(" stdout."), ink(function, "writeAll"),
    text("("), ink(string, "\"FizzBuzz"), ink(type, "\\n"), ink(string, "\""), text(");"),
    // 12
    gutterOf("   9   │ "), text("        } "), ink(keyword, "else if"), text(" (i "), ink(keyword, "%"), text(" "),
    ink(number, "3"), text(" "), ink(keyword, "=="), text(" "), ink(number, "0"), text(") {"),
    // 13
    gutterOf("  10   │ "), text("            "), ink(keyword, "try"), text(" stdout."), ink(function, "writeAll"),
    text("("), ink(string, "\"Fizz"), ink(type, "\\n"), ink(string, "\""), text(");"),
    // 14
    gutterOf("  11   │ "), text("        } "), ink(keyword, "else if"), text(" (i "), ink(keyword, "%"), text(" "),
    ink(number, "5"), text(" "), ink(keyword, "=="), text(" "), ink(number, "0"), text(") {"),
    // 15
    gutterOf("  12   │ "), text("            "), ink(keyword, "try"), text(" stdout."), ink(function, "writeAll"),
    text("("), ink(string, "\"Buzz"), ink(type, "\\n"), ink(string, "\""), text(");"),
    // 16
    gutterOf("  13   │ "), text("        } "), ink(keyword, "else"), text(" {"),
    // 17
    gutterOf("  14   │ "), text("            "), {"try stdout.print(\"{d}\\n\", .{i})", Role::selection, 0},
    {";", Role::cursor, 0},
    // 18
    gutterOf("  15   │ "), text("        }"),
    // 19
    gutterOf("  16   │ "), text("    }"),
    // 20
    gutterOf("  17   │ "), text("}"),
    // 21
    gutterOf("───────┴"),
    // 22
    ink(6, "nimbrel "), text("on "), ink(4, "\uF418 main "), ink(1, "[+] "), text("via "), ink(3, "\uE6A9 v0.14.0 "),
    text("via "), ink(4, "\uF313  impure (nimbrel-env)"),
    // 23
    ink(4, "✦ "), text("at "), ink(3, "10:24:07 "), ink(2, "→"),
};

// Where each row's segments end in the table.
constexpr std::array<std::uint8_t, sample_rows> row_ends = {
    5, 6, 9, 10, 19, 20, 30, 40, 50, 62, 74, 84, 96, 106, 118, 128, 132, 136, 138, 140, 142, 143, 151, 155,
};
// Catches a segment added or removed without its row's end and those of all later rows being
// raised or lowered. It compares the total only: a miscounted row in the middle still compiles and
// moves segments into the neighbouring row.
static_assert(row_ends.back() == std::size(segments));

}  // namespace

// Requires row < sample_rows, which is not checked. Row 4, for example, starts at row_ends[3] = 10
// and has 19 - 10 = 9 segments; row 0 has no predecessor and starts at 0. The span refers to
// static storage, so it stays valid.
std::span<const SampleSegment> sampleRow(std::size_t row) noexcept {
  const std::size_t start = row == 0 ? 0 : row_ends[row - 1];
  return std::span(segments).subspan(start, row_ends[row] - start);
}

// These rows end in ┬, ┼ and ┴. Printed from column 2, their 8 cells end at column 9, which is why
// the line goes on from column 10.
bool isRuleRow(std::size_t row) noexcept { return row == 1 || row == 3 || row == 21; }

// The header's extern declaration gives this constant external linkage, which const alone would
// not. The panel's test looks for the styled words with a blank on each side, so an edit has to
// keep such an occurrence of each.
const std::string_view placeholder_prose =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Praesent vel tortor in nisl auctor tempus.\n"
    "Sed dui massa, luctus nec odio quis, tempor gravida nibh. Nunc enim lectus, faucibus in erat non,\n"
    "facilisis viverra augue. Donec ipsum justo, pretium ac metus sit amet, interdum luctus sapien.\n"
    "\n"
    "Curabitur ut lacus nec magna dictum placerat. Integer at odio eget leo aliquet dapibus. Vivamus\n"
    "tincidunt erat a velit pharetra, et sodales dui ultrices. Praesent id enim sed nulla cursus auctor\n"
    "vitae quis mauris. Aliquam consectetur, sem eu finibus varius, nibh nunc porta ipsum, a mattis\n"
    "turpis mi sed ante.\n"
    "\n"
    "Maecenas pulvinar enim ac felis fermentum, vitae sollicitudin odio feugiat. Morbi ut erat vel quam\n"
    "bibendum tempor. Etiam auctor dui in arcu hendrerit, vel suscipit orci facilisis. Nam consectetur\n"
    "nisi at eros porta, ac ullamcorper lectus ultricies. Praesent ipsum erat, semper non odio sed.\n";

}  // namespace nimbrel::cli::listThemes

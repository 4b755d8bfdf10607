#pragma once

// nimbrel-font's sprite and sheet commands: sprites drawn through the sprite
// face's render step.

int spriteCommand(int argc, char** argv);
int sheetCommand(int argc, char** argv);

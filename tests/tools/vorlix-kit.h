#pragma once

// The subcommands of vorlix-kit, each a function of its own over the words
// after its name; it prints its result and returns the exit status.

#include <span>
#include <string_view>

#include <QtGui/QColor>

class QWidget;

namespace vorlix::kit {

using Arguments = std::span<const std::string_view>;

// glyphs SHORTCUT: the shortcut's glyph string.
int glyphs(Arguments arguments);
// cursors: one line per cursor style naming its cursor.
int cursors(Arguments arguments);
// paste-text --kind 0|1: what a paste of the core's clipboard of that kind
// types, and a newline; exit 1 when there is nothing.
int pasteText(Arguments arguments);
// copy-concealed TEXT SECONDS: copies TEXT as a secret cleared after SECONDS
// (0: never), prints "copied", and serves the clipboard until it is cleared
// or taken (once the clear had its turn), SECONDS + 5 at most.
int copyConcealed(Arguments arguments);
// gradient IN.png OUT.png #RRGGBB…: IN's shape filled with a vertical
// gradient through the colours, the first at the bottom. This and the next
// two print "nothing" and exit 1 when the operation gives no image.
int gradient(Arguments arguments);
// tint IN.png OUT.png #RRGGBB: IN tinted with the colour.
int tint(Arguments arguments);
// composite OUT.png IN.png:MODE…: the images stacked in order, each blended
// with its mode (normal, multiply, screen, overlay, darken, lighten,
// colordodge, colorburn, hardlight, softlight, difference, exclusion, hue,
// saturation, color, luminosity).
int composite(Arguments arguments);
// render WIDGET OUT.png [--size N] [--line W] [--time S] [--reduce-motion]:
// the kit view drawn offscreen on a clear background S seconds into its
// animation (still with --reduce-motion); N is the square's side (the width
// of the empty state and the banner), W the spinner's line width.
int render(Arguments arguments);
// render markdown OUT.png --width N FILE: a Markdown body view N pixels wide
// of the blocks FILE gives as a JSON list (MarkdownJson.h), as a parser
// would give them, on the window's background.
int renderMarkdown(Arguments arguments);
// md-from-html FILE: the Markdown of the HTML in FILE as a paste reads it
// from the clipboard; exit 1 with nothing when it gives none.
int mdFromHtml(Arguments arguments);

// Writes the widget as drawn on `background` to the PNG file `out`; the
// exit status.
int writeWidgetPng(QWidget& widget, std::string_view out, const QColor& background = Qt::transparent);
// mic-tap: the sample rate of the default microphone's tap; without one,
// "Couldn't start audio: " and why on standard error, exit 1.
int micTap(Arguments arguments);

// palette --options FILE [--background #RRGGBB] [--usage FILE] [--shot OUT.png]
// EVENT...: the command palette over a plain host offscreen, the options one
// per line (title TAB subtitle TAB badge TAB flags: arg=, default=, alt=,
// emph, id=, icon=, color=, keys=, tip=), each event (type:TEXT,
// key:NAME, click:ROW, menu:ROW, focusout) followed by a JSON line of what
// it shows; the usage file holds the run statistics the ranking starts with.
int palette(Arguments arguments);

// Prints "vorlix-kit: <message>" on standard error; the status of a misuse.
int usageError(std::string_view message);

}  // namespace vorlix::kit

#ifndef QUORIX_FRONTEND_VISIBLETEXT_H
#define QUORIX_FRONTEND_VISIBLETEXT_H

#include <cstddef>
#include <string>
#include <string_view>

// Text from an outside program made to be shown as text: a box draws it as
// it stands, and nothing in it acts on the drawing.

// The text as well-formed UTF-8 in which every character that would act
// rather than show is U+FFFD, the replacement character, so that a reader
// still sees that something stood there: every character of Unicode's general
// categories Cc (C0 controls, DEL, C1 controls), Zl and Zp (the line and
// paragraph separators U+2028 and U+2029) and Cf (the invisible format
// characters of Unicode 15.1, such as the soft hyphen U+00AD, the zero width
// space U+200B, the byte order mark U+FEFF, the tag characters and the
// bidirectional controls, which would reorder what follows them so that an
// error could read as something else). A tab is a blank. A byte that is no
// part of a well-formed UTF-8 character is U+FFFD too. CR and LF are no
// exception: split a text into its lines first.
std::string VisibleText(std::string_view text);

// The end of a text of well-formed UTF-8 in at most `width` bytes, cut
// between characters, with "..." in front when something was cut off.
std::string TextEnd(const std::string& text, std::size_t width);

#endif

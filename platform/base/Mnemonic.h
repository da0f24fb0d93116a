#ifndef QUORIX_PLATFORM_BASE_MNEMONIC_H
#define QUORIX_PLATFORM_BASE_MNEMONIC_H

#include <string>

class QString;

// "~" before a letter marks it as the mnemonic; Qt marks it with "&", so a
// literal "&" is doubled.
QString MnemonicCaption(const std::string& caption);

// A message text as a box shows it: CR LF and a lone CR are line breaks.
QString DisplayText(const std::string& text);

#endif

/*
 * Fuzzes SplitArguments and SplitCommandWords. Each input is checked once as a raw argument text
 * and once as newline-separated words that are quoted one by one and joined. For text without
 * quotes the result must match a plain split at blanks, and no word may keep a double quote.
 * Quoting and joining the words with spaces or tabs must split back into the same list.
 */
#include "FuzzSupport.h"
#include "programs/ArgumentSplit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The argument splitter: what a program receives of an argument text.

namespace {

const std::string kBlanks = " \t";

// Without double quotes, the words are simply what lies between blanks.
std::vector<std::string> SplitAtBlanks(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The appended blank flushes the last word; for example "a\tbc" gives {"a", "bc"}.
    for (char c : text + ' ') {
        if (kBlanks.find(c) == std::string::npos) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words, const std::string& blank)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : blank) + '"' + word + '"';
    return text;
}

std::string Concatenated(const std::vector<std::string>& words)
{
    std::string all;
    for (const std::string& word : words)
        all += word;
    return all;
}

void CheckSplitOfAnyText(const std::string& text)
{
    const std::vector<std::string> words = SplitArguments(text);
    for (const std::string& word : words)
        Require(word.find('"') == std::string::npos, "no argument holds a double quote");
    // Blanks are removed from both sides because quoted words may keep blanks while separators
    // vanish; quotes are removed from the text because no word holds one.
    Require(Without(Concatenated(words), kBlanks) == Without(text, kBlanks + '"'),
            "the arguments hold every character of the text but quotes and separating blanks, in order");
    if (text.find('"') == std::string::npos)
        Require(words == SplitAtBlanks(text), "a text without quotes splits at its blanks");
    Require(SplitArguments(Joined(words, " ")) == words && SplitArguments(Joined(words, "\t")) == words,
            "the arguments, each quoted, split back into themselves");

    const std::vector<TCommandWord> commandWords = SplitCommandWords(text);
    // The comparison is made only without '>', since a '>' may start a redirection.
    if (text.find('>') == std::string::npos) {
        std::vector<std::string> texts;
        for (const TCommandWord& word : commandWords) {
            Require(!word.redirection, "a text without \">\" has no redirection");
            texts.push_back(word.text);
        }
        Require(texts == words, "without \">\", a command line splits as an argument text does");
    }
}

// Words as a caller means them, quoted one by one: each comes back whole.
void CheckQuotedWords(const std::uint8_t* data, std::size_t size)
{
    const TFuzzFields fields(data, size, '\n');
    std::vector<std::string> words;
    for (std::size_t i = 0; i < fields.Count(); ++i)
        words.push_back(Without(fields.Text(i), "\""));
    Require(SplitArguments(Joined(words, " ")) == words, "quoted words split back into the same words");
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckSplitOfAnyText(TextOf(data, size));
    CheckQuotedWords(data, size);
    return 0;
}

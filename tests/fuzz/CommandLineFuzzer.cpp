#include "FuzzSupport.h"
#include "programs/ArgumentSplit.h"
#include "programs/CommandProcessor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The command processor's reading of a command line: its words and its one
// redirection. Only the reading: nothing is ever started from here.

namespace {

const std::string kBlanks = " \t";

std::size_t RedirectionCount(const std::vector<TCommandWord>& words)
{
    std::size_t count = 0;
    for (const TCommandWord& word : words)
        count += word.redirection ? 1 : 0;
    return count;
}

void CheckWords(const std::string& text, const std::vector<TCommandWord>& words)
{
    std::string all;
    for (const TCommandWord& word : words) {
        Require(word.text.find('"') == std::string::npos, "no word holds a double quote");
        Require(!word.redirection || word.text == ">", "a redirection is the word \">\"");
        all += word.text;
    }
    Require(Without(all, kBlanks) == Without(text, kBlanks + '"'),
            "the words hold every character of the line but quotes and separating blanks, in order");
}

// What the words must make: the redirection target is the word after the one
// ">", every other word is the program or one of its arguments.
void CheckCommand(const std::vector<TCommandWord>& words, const TCommandLine& command)
{
    const std::size_t redirections = RedirectionCount(words);
    std::vector<std::string> arguments;
    std::string target;
    bool targetMissing = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i].redirection) {
            arguments.push_back(words[i].text);
        } else if (i + 1 < words.size() && !words[i + 1].redirection && !words[i + 1].text.empty()) {
            target = words[++i].text;
        } else {
            targetMissing = true;
        }
    }
    const bool wellFormed = redirections <= 1 && !targetMissing && !arguments.empty();
    Require(command.problem.empty() == wellFormed,
            "a line is refused exactly when it names no program, or its \">\" is doubled or has no file");
    if (!wellFormed)
        return;
    Require(command.arguments == arguments, "the program and its arguments are the words, in order");
    Require(command.outputFile.has_value() == (redirections == 1), "there is an output file exactly when there is a \">\"");
    if (command.outputFile)
        Require(*command.outputFile == target, "the output file is the word after \">\"");
}

void CheckAnyLine(const std::string& text)
{
    const std::vector<TCommandWord> words = SplitCommandWords(text);
    CheckWords(text, words);
    CheckCommand(words, ReadCommandLine(text));
}

// A command line put together from words that are each quoted, with a quoted
// target: it reads back as exactly those words and that target, whatever
// blanks or ">" they hold.
void CheckQuotedLine(const std::uint8_t* data, std::size_t size)
{
    const TFuzzFields fields(data, size, '\n');
    std::vector<std::string> words;
    for (std::size_t i = 0; i + 1 < fields.Count(); ++i)
        words.push_back(Without(fields.Text(i), "\""));
    const std::string target = Without(fields.Text(fields.Count() - 1), "\"");
    if (words.empty() || target.empty())
        return;
    std::string line;
    for (const std::string& word : words)
        line += '"' + word + "\" ";
    line += "> \"" + target + '"';

    const TCommandLine command = ReadCommandLine(line);
    Require(command.problem.empty(), "a line of quoted words and a quoted target is a command");
    Require(command.arguments == words, "quoted words read back as the same words");
    Require(command.outputFile == target, "a quoted target reads back as the same file");
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckAnyLine(TextOf(data, size));
    CheckQuotedLine(data, size);
    return 0;
}

#include "CommandProcessor.h"

#include "ArgumentSplit.h"
#include "ProgramStart.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kOutputFailed = 1;
constexpr int kMalformed = 2;
constexpr int kCannotExecute = 126;
constexpr int kNotFound = 127;

std::string ErrorText(int error)
{
    return std::generic_category().message(error);
}

void AppendLine(std::string& text, const std::string& line)
{
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    text += line;
}

// Empty when the words make a command.
std::string ReadCommand(const std::vector<TCommandWord>& words, TCommandLine& command)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i].redirection) {
            command.arguments.push_back(words[i].text);
            continue;
        }
        if (command.outputFile)
            return "more than one \">\" in the command";
        if (i + 1 == words.size() || words[i + 1].redirection || words[i + 1].text.empty())
            return "missing file name after \">\"";
        command.outputFile = words[++i].text;
    }
    if (command.arguments.empty())
        return "no program named in the command";
    return {};
}

// The mask that the kernel applies to new files; when it cannot be read, the
// output keeps the private permissions that it was created with.
mode_t CreationMask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 077;
}

// What a plain redirection would leave: an existing target keeps its permissions, a new one gets the usual.
mode_t PermissionsFor(const std::string& target)
{
    struct stat info;
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    return 0666 & ~CreationMask();
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Standard output on its way into a file. It is written beside the target, so
// that the rename stays within one file system, and replaces the target only
// once the program has succeeded: a failed run never costs the file that was there.
class TPendingOutput {
public:
    explicit TPendingOutput(std::string target) : target_(std::move(target)) {}
    ~TPendingOutput()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
    }
    TPendingOutput(const TPendingOutput&) = delete;
    TPendingOutput& operator=(const TPendingOutput&) = delete;

    bool Open(std::string& error)
    {
        std::string name = DirectoryOf(target_) + ".quorix-output-XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0)
            return Failed(errno, error);
        temporary_ = name;
        return true;
    }

    int Descriptor() const { return fd_; }

    // Permissions are a courtesy: a file system that has none (a FAT stick) must not cost the output.
    bool Commit(std::string& error)
    {
        ::fchmod(fd_, PermissionsFor(target_));
        if (::fsync(fd_) != 0)
            return Failed(errno, error);
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0)
            return Failed(errno, error);
        temporary_.clear();
        return true;
    }

private:
    bool Failed(int code, std::string& error) const
    {
        error = target_ + ": " + ErrorText(code);
        return false;
    }

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};

TCommandResult CannotStart(const std::string& program, int error)
{
    if (error == ENOENT)
        return {kNotFound, program + ": not found"};
    return {kCannotExecute, program + ": " + ErrorText(error)};
}

TCommandResult Run(const TCommandLine& command)
{
    std::optional<TPendingOutput> output;
    std::string error;
    if (command.outputFile) {
        output.emplace(*command.outputFile);
        if (!output->Open(error))
            return {kOutputFailed, error};
    }
    TProgramRun program;
    program.file = command.arguments.front();
    program.arguments = command.arguments;
    program.standardOutput = output ? output->Descriptor() : -1;
    const TExecResult run = StartProgram(TExecFlag::Sync, program);
    if (run.returnCode != 0)
        return CannotStart(program.file, run.returnCode);
    TCommandResult result{run.exitStatus, run.errorOutput};
    if (output && result.exitStatus == 0 && !output->Commit(error)) {
        result.exitStatus = kOutputFailed;
        AppendLine(result.errorOutput, error);
    }
    return result;
}

}

TCommandLine ReadCommandLine(const std::string& commandLine)
{
    TCommandLine command;
    command.problem = ReadCommand(SplitCommandWords(commandLine), command);
    return command;
}

TCommandResult RunCommandLine(const std::string& commandLine)
{
    const TCommandLine command = ReadCommandLine(commandLine);
    if (!command.problem.empty())
        return {kMalformed, std::string(kCommandProcessorName) + ": " + command.problem};
    return Run(command);
}

TCommandResult RunCommandProcessor(const std::string& argumentText)
{
    const std::string prefix = "/c ";
    if (argumentText.compare(0, prefix.size(), prefix) != 0)
        return {kMalformed, std::string(kCommandProcessorName) + ": the command text must begin with \"/c \""};
    return RunCommandLine(argumentText.substr(prefix.size()));
}

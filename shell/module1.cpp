/*
 * Calls two shell32.dll functions through their ANSI entry points for callers that hold UTF-16
 * text. The free functions forward to whichever Declarations object current() points at, normally
 * the program's own, or the one a living TestDeclarations has put in its place. Text is converted
 * before each call, and the notify icon structure is also converted back afterwards.
 */
#include "module1.h"

#include <codepage/ansi_code_page.h>
#include <declare/system_loader.h>

#include <span>

namespace Module1 {

namespace {

constexpr char kShell32[] = "shell32.dll";

// Returns a reference to the pointer itself, so that TestDeclarations can redirect it. The
// program's own object is built on the first call.
Declarations*& current()
{
    static Declarations program(declare::SystemLoader::standard());
    static Declarations* declarations = &program;
    return declarations;
}

// Serves both directions between the two structures. szTip is left out because its characters need
// converting.
template <typename From, typename To>
void copyFields(const From& from, To& to)
{
    to.cbSize = from.cbSize;
    to.hWnd = from.hWnd;
    to.uID = from.uID;
    to.uFlags = from.uFlags;
    to.uCallbackMessage = from.uCallbackMessage;
    to.hIcon = from.hIcon;
}

}  // namespace

Declarations::Declarations(declare::Loader& loader)
    : shellExecuteA_(kShell32, "ShellExecuteA", loader), shellNotifyIconA_(kShell32, "Shell_NotifyIconA", loader)
{
}

std::int32_t Declarations::ShellExecuteA(std::int32_t hwnd, std::u16string_view lpOperation,
                                         std::u16string_view lpFile, declare::NullableString lpParameters,
                                         declare::NullableString lpDirectory, std::int32_t nShowCmd)
{
    // The copies go when this returns, however it returns.
    const declare::AnsiString operation(lpOperation);
    const declare::AnsiString file(lpFile);
    const declare::AnsiString parameters(lpParameters);
    const declare::AnsiString directory(lpDirectory);
    return shellExecuteA_(hwnd, operation.get(), file.get(), parameters.get(), directory.get(), nShowCmd);
}

std::int32_t Declarations::Shell_NotifyIconA(std::int32_t dwMessage, NOTIFYICONDATA& lpData)
{
    const auto& codePage = codepage::AnsiCodePage::system();
    // Zeroed first, so a member that nothing below fills reaches the call as zero.
    shell32::NOTIFYICONDATAA ansi{};
    copyFields(lpData, ansi);
    // Every one of the 64 characters, the NUL and what follows it included;
    // the conversion adds no terminator of its own.
    codePage.encodeInto(lpData.szTip.view(), std::span(ansi.szTip));
    const std::int32_t result = shellNotifyIconA_(dwMessage, &ansi);
    // Copied back whatever the result, so the caller sees anything the function wrote.
    copyFields(ansi, lpData);
    lpData.szTip = codePage.decode({ansi.szTip, sizeof ansi.szTip});
    return result;
}

std::int32_t ShellExecuteA(std::int32_t hwnd, std::u16string_view lpOperation, std::u16string_view lpFile,
                           declare::NullableString lpParameters, declare::NullableString lpDirectory,
                           std::int32_t nShowCmd)
{
    return current()->ShellExecuteA(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
}

std::int32_t Shell_NotifyIconA(std::int32_t dwMessage, NOTIFYICONDATA& lpData)
{
    return current()->Shell_NotifyIconA(dwMessage, lpData);
}

// Replacements nest and must end in reverse order: each destructor puts back the pointer found
// here, which has to refer to an object still alive.
TestDeclarations::TestDeclarations(declare::Loader& loader) : declarations_(loader), replaced_(current())
{
    current() = &declarations_;
}

TestDeclarations::~TestDeclarations() { current() = replaced_; }

}  // namespace Module1

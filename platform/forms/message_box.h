#pragma once
// The modal message box: a prompt, a style value that picks the buttons, the
// icon and the default button, and a title; it answers with the code of the
// button that closed it.

#include <QString>

namespace forms {

namespace box {
// Buttons (style & 0x7).
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
// Icon (style & 0x70).
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
// Default button (style & 0x300): the first unless one of these.
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
// Text layout.
inline constexpr int RightAligned = 0x80000;
inline constexpr int RightToLeftReading = 0x100000;

// Answers.
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace box

// Shows the box and waits until it closes. Closing it without a button
// (Escape, its close box) answers Cancel where there is one, else the only
// button's code.
int showMessageBox(const QString& prompt, int style, const QString& title);

}  // namespace forms

#pragma once
// Texts of windows, standard controls and menus are stored in Windows code
// page 1256 (Arabic). Both directions are strict: a text that does not
// convert, or that holds a control character, is refused rather than shown
// with replacement marks.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace forms {

inline constexpr char kStoredCodePage[] = "windows-1256";

// Throws std::runtime_error when Qt lacks the code page (built without ICU).
void requireStoredCodePage();

std::optional<QString> decodeStoredText(QByteArrayView bytes);
std::optional<QByteArray> encodeStoredText(const QString& text);

// The first character that cannot stand in a stored text (a control
// character), or nullopt.
std::optional<char16_t> firstControlCharacter(const QString& text);

}  // namespace forms

#pragma once
// The block syntax shared by the editable window descriptions and their stored
// form: nested `Begin <Kind> <Name>` ... `End` blocks holding
// `Property = value` lines. Values are kept as tokens; what they mean is the
// reader's business, and quoted texts stay raw bytes, so the same syntax
// carries UTF-8 in the repository and windows-1256 when stored.
//
// Lexical rules: `'` starts a comment outside quotes; a line whose last token
// is `_` continues on the next line; quoted texts double an inner `"`;
// numbers are decimal (with an optional fraction) or `&H` hexadecimal with an
// optional trailing `&`.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace forms::syntax {

struct Token {
    enum class Type { Word, Number, Text };
    Type type;
    QByteArray bytes;  // the word, the number as written, or the text unquoted
    bool operator==(const Token&) const = default;
};

struct Property {
    QByteArray name;
    std::vector<Token> value;  // never empty
    int line = 0;
};

struct Block {
    QByteArray kind;
    QByteArray name;  // empty when the block has none
    int line = 0;
    std::vector<Property> properties;
    std::vector<Block> children;
};

// The one top-level block of `text`. Throws DescriptionError naming `source`
// and the line on any fault: unknown character, unterminated text, `End`
// without `Begin`, a block left open, a second top-level block...
Block parse(QByteArrayView text, const QString& source);

// The value of a number token (decimal, or &H hexadecimal up to 32 bits),
// or nullopt for any other token.
std::optional<double> numberValue(const Token& token);

// The block written back in the same syntax, indented by three spaces a level.
QByteArray write(const Block& block);

}  // namespace forms::syntax

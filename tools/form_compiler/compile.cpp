/*
 * Parses the editable description into a tree of blocks, rewrites that tree in place and writes it
 * out again as the stored form. One walk does the rewriting: quoted texts are re-encoded, while
 * hex values, file values and LabelState blocks are appended to one growing byte array and
 * replaced by their offset and size in it. The finished tree and bytes then go through the
 * runtime's own reader before any text is produced. A fault on the way is thrown with the source
 * name and a line, so the caller gets both outputs or neither.
 */
#include "compile.h"

#include <forms/description.h>
#include <forms/description_error.h>
#include <forms/description_syntax.h>
#include <forms/stored_text.h>
#include <skin/label_state.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <cctype>
#include <cmath>
#include <map>

namespace form_compiler {

namespace {

using forms::syntax::Block;
using forms::syntax::Property;
using forms::syntax::Token;

// Holds the state of one compilation. Offsets depend on what has been stored so far, so an
// instance serves a single description.
class Compiler {
public:
    Compiler(const QString& sourceName, const QString& resourcesDir) : sourceName_(sourceName), resources_(resourcesDir) {}

    // Rewrites a block and everything below it. Its own properties go first, so their bytes
    // precede those of its children in the companion.
    void transform(Block& block)
    {
        for (Property& property : block.properties)
            transform(property);
        // The loop steps by hand because a LabelState is erased from the list being walked;
        // erase() returns the child after it.
        for (auto child = block.children.begin(); child != block.children.end();) {
            if (child->kind != "LabelState") {
                transform(*child);
                ++child;
                continue;
            }
            if (block.kind != "ActiveX")
                fail(child->line, QStringLiteral("a LabelState stands in an ActiveX block"));
            // Catches a State given as hex or a file, and also a second LabelState, because the
            // first has already added a State by then.
            for (const Property& property : block.properties)
                if (property.name == "State")
                    fail(child->line, QStringLiteral("%1 has a State already").arg(QString::fromLatin1(block.name)));
            // Safe for the loop over the properties, which has ended. The new property takes the
            // line of the LabelState, so a later complaint about it points there.
            block.properties.push_back({"State", storeBlob(labelState(*child)), child->line});
            child = block.children.erase(child);
        }
    }

    Compiled& result() { return result_; }

private:
    // Marked noreturn so that functions such as stored() may end in a call to it without returning
    // a value.
    [[noreturn]] void fail(int line, const QString& message) const
    {
        throw forms::DescriptionError(sourceName_, line, message);
    }

    // Expects at least one token in the value. `hex` and `file` count as keywords when they are
    // bare words; in quotes they are ordinary text.
    void transform(Property& property)
    {
        const auto& value = property.value;
        if (value[0].type == Token::Type::Word && value[0].bytes == "hex") {
            property.value = storeBlob(hexBytes(property));
            return;
        }
        if (value[0].type == Token::Type::Word && value[0].bytes == "file") {
            if (value.size() != 2 || value[1].type != Token::Type::Text)
                fail(property.line, QStringLiteral("expected 'file \"<path>\"'"));
            // The path is decoded but not passed to stored(), so a file name may hold characters
            // that windows-1256 lacks.
            property.value = storeBlob(fileBytes(utf8(value[1], property.line), property.line));
            return;
        }
        // Numbers and bare words stay as they are.
        for (Token& token : property.value)
            if (token.type == Token::Type::Text)
                token.bytes = stored(utf8(token, property.line), property.line);
    }

    QString utf8(const Token& token, int line) const
    {
        // Stateless, so a sequence cut off at the end of the text is an error instead of being
        // held back for more input.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() does its work when converted to a QString, so hasError() means something only
        // after this line.
        QString text = decoder.decode(token.bytes);
        if (decoder.hasError())
            fail(line, QStringLiteral("a text is not valid UTF-8"));
        return text;
    }

    // Encodes a text for storage, or fails naming the character at fault.
    QByteArray stored(const QString& text, int line) const
    {
        // Tested apart from the encoding and before it, with the code padded to four digits: a tab
        // is reported as U+0009.
        if (const auto control = forms::firstControlCharacter(text))
            fail(line, QStringLiteral("a text holds the control character U+%1").arg(int(*control), 4, 16, QChar('0')));
        if (auto bytes = forms::encodeStoredText(text))
            return *bytes;
        // Reached when the whole text was refused; trying the characters one at a time finds the
        // first to blame.
        for (QChar c : text)
            if (!forms::encodeStoredText(QString(c)))
                fail(line, QStringLiteral("'%1' (U+%2) cannot be stored in windows-1256")
                               .arg(c)
                               .arg(int(c.unicode()), 4, 16, QChar('0')));
        fail(line, QStringLiteral("a text cannot be stored in windows-1256"));
    }

    // Joins the digits of all the quoted pieces before pairing them, so a byte may be split
    // between two pieces. `hex` with nothing after it gives an empty value.
    QByteArray hexBytes(const Property& property) const
    {
        QByteArray digits;
        for (auto token = property.value.begin() + 1; token != property.value.end(); ++token) {
            if (token->type != Token::Type::Text)
                fail(property.line, QStringLiteral("expected 'hex \"<digits>\" ...'"));
            for (char c : token->bytes) {
                if (c == ' ')
                    continue;
                // Checked here because fromHex() skips characters it does not know. The cast
                // matters too: isxdigit() is undefined for the negative values a plain char can
                // take.
                if (!std::isxdigit(static_cast<unsigned char>(c)))
                    fail(property.line, QStringLiteral("'%1' is not a hexadecimal digit").arg(QChar(c)));
                digits += c;
            }
        }
        // fromHex() would accept an odd count and pair from the right, turning "ABC" into 0A BC.
        if (digits.size() % 2 != 0)
            fail(property.line, QStringLiteral("an odd number of hexadecimal digits"));
        return QByteArray::fromHex(digits);
    }

    QByteArray fileBytes(const QString& relative, int line)
    {
        // Two dots anywhere are refused, even inside a name such as "a..b".
        if (QDir::isAbsolutePath(relative) || relative.contains(QStringLiteral("..")))
            fail(line, QStringLiteral("\"%1\" must be a path inside the resources folder").arg(relative));
        const QString path = resources_.filePath(relative);
        // Listed with the resources folder in front, ready for the caller's dependency file. A
        // file named twice is listed, and stored, twice.
        result_.filesRead << path;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(line, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return file.readAll();
    }

    // Builds the state from the block's fields. The block never goes through transform(), so its
    // texts are still UTF-8 here.
    QByteArray labelState(const Block& block)
    {
        std::map<QByteArray, const Property*> fields;
        for (const Property& property : block.properties)
            fields[property.name] = &property;
        if (!block.children.empty())
            fail(block.children.front().line, QStringLiteral("a LabelState holds no blocks"));
        // Hands a field over and removes it from the map, so whatever remains at the end is a
        // field nobody asked for.
        const auto take = [&](const char* name, bool required) -> const Property* {
            const auto found = fields.find(name);
            if (found == fields.end()) {
                if (required)
                    fail(block.line, QStringLiteral("LabelState lacks its %1").arg(QLatin1String(name)));
                return nullptr;
            }
            const Property* property = found->second;
            fields.erase(found);
            return property;
        };
        const auto text = [&](const char* name) {
            const Property* property = take(name, true);
            if (property->value.size() != 1 || property->value[0].type != Token::Type::Text)
                fail(property->line, QStringLiteral("%1 must be one quoted text").arg(QLatin1String(name)));
            return utf8(property->value[0], property->line);
        };
        // `scale` sets the unit that is kept: a FontSize of 9.75 with scale 100 becomes 975.
        // Negative values, and those beyond 32 bits once scaled, are refused.
        const auto number = [&](const char* name, double scale) {
            const Property* property = take(name, true);
            const auto value = property->value.size() == 1 ? forms::syntax::numberValue(property->value[0]) : std::nullopt;
            if (!value || *value < 0 || *value * scale > 0xFFFFFFFFu || std::round(*value * scale) != *value * scale)
                fail(property->line, QStringLiteral("%1 must be a number of at most two decimals").arg(QLatin1String(name)));
            return std::uint32_t(std::lround(*value * scale));
        };
        // An absent flag means False.
        const auto flag = [&](const char* name) {
            const Property* property = take(name, false);
            if (!property)
                return false;
            if (property->value.size() != 1 || (property->value[0].bytes != "True" && property->value[0].bytes != "False"))
                fail(property->line, QStringLiteral("%1 must be True or False").arg(QLatin1String(name)));
            return property->value[0].bytes == "True";
        };

        skin::LabelState state;
        state.caption = text("Caption");
        state.font.name = text("FontName");
        state.font.sizeCentiPoints = number("FontSize", 100);
        state.font.charset = number("Charset", 1);
        state.font.weight = number("Weight", 1);
        state.font.italic = flag("Italic");
        state.font.underline = flag("Underline");
        state.font.strikeOut = flag("StrikeOut");
        state.setting1 = number("Setting1", 1);
        state.setting2 = number("Setting2", 1);
        // The map is sorted by name, so of several unknown fields the first by name is reported,
        // not the first in the source.
        if (!fields.empty())
            fail(fields.begin()->second->line,
                 QStringLiteral("LabelState has no field %1").arg(QString::fromLatin1(fields.begin()->first)));
        return skin::encodeLabelState(state);
    }

    std::vector<Token> storeBlob(const QByteArray& bytes)
    {
        // The offset is taken before appending. A first value of 8 bytes becomes `frx 0 8` and a
        // next one of 100 bytes `frx 8 100`; nothing is put between them.
        const auto offset = result_.frx.size();
        result_.frx += bytes;
        return {{Token::Type::Word, "frx"},
                {Token::Type::Number, QByteArray::number(offset)},
                {Token::Type::Number, QByteArray::number(bytes.size())}};
    }

    // A reference, so the name must outlive the compiler, as it does within compile().
    const QString& sourceName_;
    QDir resources_;
    Compiled result_;
};

}  // namespace

// `frxName` goes into the header comment alone; no file is written here.
Compiled compile(QByteArrayView source, const QString& sourceName, const QString& resourcesDir, const QString& frxName)
{
    forms::requireStoredCodePage();
    Block root = forms::syntax::parse(source, sourceName);
    Compiler compiler(sourceName, resourcesDir);
    compiler.transform(root);
    Compiled& result = compiler.result();
    // What the runtime would refuse is refused now, with the editable lines.
    forms::readDescription(root, sourceName, result.frx);
    result.frm = "' Stored form of " + sourceName.toUtf8() + ": texts in windows-1256, binary values in " +
                 frxName.toUtf8() + ".\n" + forms::syntax::write(root);
    // `result` is a reference into the compiler, which dies here; without the move both byte
    // arrays would be copied.
    return std::move(result);
}

}  // namespace form_compiler

/*
 * Turns description text into a tree of blocks and back again. The lexer hands out one logical
 * line of tokens at a time; parse checks the line's shape and keeps a stack of open blocks, moving
 * a block into its parent when its End arrives. A fault in the text leaves through Lexer::fail as
 * an exception, so a caller gets the whole tree or nothing. Numbers stay as written until
 * numberValue converts them, and write puts back the quoting that the lexer removed.
 */
#include "description_syntax.h"

#include "description_error.h"

#include <optional>

namespace forms::syntax {

namespace {

bool isWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// Digits and dots may continue a word but not start one, so A.B2 is a single token.
bool isWordPart(char c) { return isWordStart(c) || (c >= '0' && c <= '9') || c == '.'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// One logical line: its tokens, with `=` kept as a word so that the line's
// shape can be checked.
struct Line {
    int number = 0;
    std::vector<Token> tokens;
};

class Lexer {
public:
    Lexer(QByteArrayView text, const QString& source) : text_(text), source_(source) {}

    // Skips blank and comment-only lines, so a returned line has at least one token and parse may
    // look at tokens[0] unchecked; nullopt means the text is used up.
    std::optional<Line> next()
    {
        Line line;
        bool continued = false;
        do {
            if (at_ >= text_.size())
                break;
            ++lineNumber_;
            // A continued line keeps the number of its first physical line, while each skipped
            // blank line moves the number on.
            if (!continued)
                line.number = lineNumber_;
            readPhysicalLine(line.tokens);
            // The mark must be a token of its own: "a_" is one ordinary word, and a quoted "_" is
            // a Text token, so neither continues the line. A comment after the mark does no harm,
            // as it yields no token.
            continued = !line.tokens.empty() && line.tokens.back().type == Token::Type::Word &&
                        line.tokens.back().bytes == "_";
            if (continued)
                line.tokens.pop_back();
        } while (continued || (line.tokens.empty() && at_ < text_.size()));
        // Still set only when the text ran out straight after a mark, because the loop then breaks
        // before reading another line.
        if (continued)
            fail(lineNumber_, QStringLiteral("the last line ends in a continuation mark"));
        if (line.tokens.empty())
            return std::nullopt;
        return line;
    }

    [[noreturn]] void fail(int line, const QString& message) const { throw DescriptionError(source_, line, message); }

private:
    // Appends to the tokens already gathered, which is how a continuation joins its first line,
    // and consumes the newline.
    void readPhysicalLine(std::vector<Token>& tokens)
    {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                ++at_;
                return;
            }
            if (c == ' ' || c == '\t' || c == '\r') {
                ++at_;
            } else if (c == '\'') {
                // Stops short of the newline so that the loop above sees it and ends the line.
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else if (c == '"') {
                tokens.push_back(readText());
            } else if (c == '=') {
                tokens.push_back({Token::Type::Word, "="});
                ++at_;
            } else if (isDigit(c) || c == '-' || c == '&') {
                tokens.push_back(readNumber());
            } else if (isWordStart(c)) {
                const qsizetype start = at_;
                while (at_ < text_.size() && isWordPart(text_[at_]))
                    ++at_;
                tokens.push_back({Token::Type::Word, text_.sliced(start, at_ - start).toByteArray()});
            } else {
                // The cast keeps bytes above 0x7F from turning negative in the message; such bytes
                // are accepted only inside quotes or comments.
                fail(lineNumber_, QStringLiteral("unexpected character 0x%1").arg(uchar(c), 2, 16, QChar('0')));
            }
        }
    }

    // A quote followed by another is an inner quote, any other closes the text: "a""b" yields a"b,
    // and "" yields an empty text.
    Token readText()
    {
        QByteArray bytes;
        ++at_;  // opening quote
        while (true) {
            if (at_ >= text_.size() || text_[at_] == '\n')
                fail(lineNumber_, QStringLiteral("a quoted text is not closed on its line"));
            const char c = text_[at_++];
            if (c != '"') {
                bytes.append(c);
            } else if (at_ < text_.size() && text_[at_] == '"') {
                bytes.append('"');
                ++at_;
            } else {
                return {Token::Type::Text, bytes};
            }
        }
    }

    Token readNumber()
    {
        const qsizetype start = at_;
        if (text_[at_] == '&') {
            ++at_;
            if (at_ >= text_.size() || (text_[at_] != 'H' && text_[at_] != 'h'))
                fail(lineNumber_, QStringLiteral("'&' must begin a hexadecimal number (&H...)"));
            ++at_;
            const qsizetype digits = at_;
            while (at_ < text_.size() && isHexDigit(text_[at_]))
                ++at_;
            if (at_ == digits)
                fail(lineNumber_, QStringLiteral("a hexadecimal number has no digits"));
            // The optional closing & stays in the token, so write gives the number back as it was
            // spelled; numberValue drops it.
            if (at_ < text_.size() && text_[at_] == '&')
                ++at_;
        } else {
            if (text_[at_] == '-')
                ++at_;
            const qsizetype digits = at_;
            while (at_ < text_.size() && isDigit(text_[at_]))
                ++at_;
            if (at_ == digits)
                fail(lineNumber_, QStringLiteral("'-' must begin a number"));
            if (at_ < text_.size() && text_[at_] == '.') {
                ++at_;
                const qsizetype fraction = at_;
                while (at_ < text_.size() && isDigit(text_[at_]))
                    ++at_;
                if (at_ == fraction)
                    fail(lineNumber_, QStringLiteral("a number ends in '.'"));
            }
        }
        // Catches 12abc, and also 1.2.3, since a dot counts as part of a word.
        if (at_ < text_.size() && isWordPart(text_[at_]))
            fail(lineNumber_, QStringLiteral("a number runs into a word"));
        return {Token::Type::Number, text_.sliced(start, at_ - start).toByteArray()};
    }

    QByteArrayView text_;
    // Held by reference, so the string must outlive the lexer.
    const QString& source_;
    qsizetype at_ = 0;
    int lineNumber_ = 0;
};

bool isWord(const Token& token, QByteArrayView word) { return token.type == Token::Type::Word && token.bytes == word; }
// A continuation mark at the end of a line is already gone by now, so a lone "_" seen here stands
// in the middle of one and cannot be a name.
bool isName(const Token& token) { return token.type == Token::Type::Word && token.bytes != "=" && token.bytes != "_"; }

}  // namespace

Block parse(QByteArrayView text, const QString& source)
{
    Lexer lexer(text, source);
    // A stack of the blocks not yet ended, innermost last.
    std::vector<Block> open;
    std::optional<Block> root;
    while (const auto line = lexer.next()) {
        const auto& tokens = line->tokens;
        if (root)
            lexer.fail(line->number, QStringLiteral("nothing may follow the End of the top-level block"));
        // Begin and End are matched with exact case and before the property form, so neither can
        // serve as a property name: "Begin = 5" fails here because "=" is not a name.
        if (isWord(tokens[0], "Begin")) {
            if (tokens.size() < 2 || tokens.size() > 3 || !isName(tokens[1]) || (tokens.size() == 3 && !isName(tokens[2])))
                lexer.fail(line->number, QStringLiteral("expected 'Begin <Kind> <Name>'"));
            open.push_back({tokens[1].bytes, tokens.size() == 3 ? tokens[2].bytes : QByteArray(), line->number, {}, {}});
        } else if (isWord(tokens[0], "End")) {
            if (tokens.size() != 1)
                lexer.fail(line->number, QStringLiteral("'End' stands alone on its line"));
            if (open.empty())
                lexer.fail(line->number, QStringLiteral("'End' without a matching 'Begin'"));
            Block done = std::move(open.back());
            open.pop_back();
            // The block that empties the stack is the top-level one. Others join their parent on
            // their own End, which keeps siblings in source order.
            if (open.empty())
                root = std::move(done);
            else
                open.back().children.push_back(std::move(done));
        } else if (tokens.size() >= 3 && isName(tokens[0]) && isWord(tokens[1], "=")) {
            if (open.empty())
                lexer.fail(line->number, QStringLiteral("a property outside any block"));
            // The value is everything from the third token on; the size check above guarantees it
            // is not empty.
            for (auto token = tokens.begin() + 2; token != tokens.end(); ++token)
                if (isWord(*token, "="))
                    lexer.fail(line->number, QStringLiteral("a property line holds one '='"));
            open.back().properties.push_back({tokens[0].bytes, {tokens.begin() + 2, tokens.end()}, line->number});
        } else {
            lexer.fail(line->number, QStringLiteral("expected 'Begin', 'End' or 'Name = value'"));
        }
    }
    // Names the innermost open block and the line of its Begin, since the end of the text says
    // nothing about where the End is due.
    if (!open.empty())
        lexer.fail(open.back().line, QStringLiteral("block %1 %2 has no 'End'")
                                         .arg(QString::fromLatin1(open.back().kind), QString::fromLatin1(open.back().name)));
    // Reached when the text is empty or holds only comments; there is no line to blame, hence 0.
    if (!root)
        lexer.fail(0, QStringLiteral("the description holds no block"));
    return std::move(*root);
}

std::optional<double> numberValue(const Token& token)
{
    if (token.type != Token::Type::Number)
        return std::nullopt;
    QByteArray digits = token.bytes;
    // The result is unsigned: &H80000005& loses its trailing &, then its first two characters, and
    // 80000005 in base 16 gives 2147483653, not a negative number. Values above &HFFFFFFFF give
    // nullopt.
    if (digits.startsWith("&H") || digits.startsWith("&h")) {
        if (digits.endsWith('&'))
            digits.chop(1);
        bool ok = false;
        const qulonglong value = digits.mid(2).toULongLong(&ok, 16);
        if (!ok || value > 0xFFFFFFFFull)
            return std::nullopt;
        return double(value);
    }
    bool ok = false;
    // QByteArray converts in the C locale, so the decimal point is a dot whatever the user's
    // settings.
    const double value = digits.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

namespace {

// The reverse of readText: a"b is written as "a""b". Words and numbers go out exactly as they were
// read.
void writeToken(QByteArray& out, const Token& token)
{
    if (token.type != Token::Type::Text) {
        out += token.bytes;
        return;
    }
    out += '"';
    for (char c : token.bytes) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
}

// Writes properties before child blocks, so a property that stood after a child in the source
// moves ahead of it. Comments and line continuations are not in the tree and do not come back.
void writeBlock(QByteArray& out, const Block& block, int depth)
{
    const QByteArray indent(3 * depth, ' ');
    out += indent + "Begin " + block.kind + (block.name.isEmpty() ? QByteArray() : ' ' + block.name) + '\n';
    for (const Property& property : block.properties) {
        out += indent + "   " + property.name + " =";
        for (const Token& token : property.value) {
            out += ' ';
            writeToken(out, token);
        }
        out += '\n';
    }
    for (const Block& child : block.children)
        writeBlock(out, child, depth + 1);
    out += indent + "End\n";
}

}  // namespace

QByteArray write(const Block& block)
{
    QByteArray out;
    writeBlock(out, block, 0);
    return out;
}

}  // namespace forms::syntax

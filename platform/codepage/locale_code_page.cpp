/*
 * Derives an ANSI code page number from a POSIX locale name and picks that name from the
 * environment. The modifier is cut off first, and then a UTF-8 codeset settles the answer at once.
 * Otherwise language and territory are matched against a fixed table, read from the top; a codeset
 * other than UTF-8 has no influence.
 */
#include "locale_code_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace codepage {

namespace {

struct LanguageCodePage {
    std::string_view language;  // with territory where the language alone is not enough
    int codePage;
};

// The ANSI code page Windows gives each language; first match wins, so the
// entries with a territory come before the bare language.
constexpr std::array kLanguages{
    LanguageCodePage{"ar", 1256}, LanguageCodePage{"fa", 1256}, LanguageCodePage{"ur", 1256},
    LanguageCodePage{"he", 1255}, LanguageCodePage{"yi", 1255},
    LanguageCodePage{"el", 1253},
    LanguageCodePage{"tr", 1254}, LanguageCodePage{"az", 1254},
    LanguageCodePage{"ru", 1251}, LanguageCodePage{"uk", 1251}, LanguageCodePage{"be", 1251},
    LanguageCodePage{"bg", 1251}, LanguageCodePage{"mk", 1251}, LanguageCodePage{"sr", 1251},
    LanguageCodePage{"kk", 1251},
    LanguageCodePage{"pl", 1250}, LanguageCodePage{"cs", 1250}, LanguageCodePage{"sk", 1250},
    LanguageCodePage{"hu", 1250}, LanguageCodePage{"hr", 1250}, LanguageCodePage{"sl", 1250},
    LanguageCodePage{"ro", 1250}, LanguageCodePage{"sq", 1250}, LanguageCodePage{"bs", 1250},
    LanguageCodePage{"lt", 1257}, LanguageCodePage{"lv", 1257}, LanguageCodePage{"et", 1257},
    LanguageCodePage{"vi", 1258},
    LanguageCodePage{"th", 874},
    LanguageCodePage{"ja", 932},
    LanguageCodePage{"ko", 949},
    LanguageCodePage{"zh_TW", 950}, LanguageCodePage{"zh_HK", 950}, LanguageCodePage{"zh_MO", 950},
    LanguageCodePage{"zh", 936},
};

std::string lowered(std::string_view text)
{
    std::string result(text);
    // Each byte is taken as unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

bool isUtf8(std::string_view codeset)
{
    const std::string name = lowered(codeset);
    return name == "utf-8" || name == "utf8";
}

}  // namespace

int codePageForLocale(std::string_view locale)
{
    const std::size_t modifier = locale.find('@');
    // Without an '@' the position is npos, and substr then keeps the whole name.
    locale = locale.substr(0, modifier);
    const std::size_t dot = locale.find('.');
    if (dot != std::string_view::npos && isUtf8(locale.substr(dot + 1)))
        return kUtf8;
    const std::string_view languageAndTerritory = locale.substr(0, dot);
    for (const auto& entry : kLanguages) {
        // The language must end where the entry ends or at '_', so "ar_SA" matches "ar" but "arn"
        // does not. "zh_TW" stops at its own entry with 950, while "zh_CN" passes on to "zh" and
        // 936.
        if (languageAndTerritory.starts_with(entry.language)
            && (languageAndTerritory.size() == entry.language.size()
                || languageAndTerritory[entry.language.size()] == '_'))
            return entry.codePage;
    }
    // "C" and an empty name end here too.
    return kWesternEuropean;
}

std::string_view characterTypeLocale()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        // The returned view points into the environment's own storage, so it must be used before
        // that variable is changed.
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

}  // namespace codepage

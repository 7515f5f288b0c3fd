/*
 * Puts a PlaybackError into an Arabic sentence for the listener and a Failure into a fixed English
 * name. describe chooses the sentence by the failure and adds the HTTP status or the detail only
 * where the wording has room for it, with numbers going through panelNumber. Both switches list
 * the enumerators without a default, so a compiler can warn when a new one is left out, and both
 * fall through to a general answer after the switch.
 */
#include "playback_error.h"

#include <QLocale>

namespace player {

QString panelNumber(qint64 value)
{
    // Built once, on the first call. The country matters: Egypt's locale writes Arabic-Indic
    // digits, so 404 becomes ٤٠٤, while some other Arabic locales use 0-9.
    static const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    return arabic.toString(value);
}

namespace {

QString withStatus(const QString& text, int httpStatus)
{
    // A status of 0 means the server gave none, and the text stays bare. Passing both values to
    // one arg call fills the places in a single pass, so a "%" inside the text is not taken for a
    // placeholder.
    return httpStatus > 0 ? QStringLiteral("%1 (%2)").arg(text, panelNumber(httpStatus)) : text;
}

}  // namespace

QString describe(const PlaybackError& error)
{
    switch (error.failure) {
    case Failure::NoSource: return QStringLiteral("لم يُحدَّد تسجيل للتشغيل");
    case Failure::RefusedAddress:
        // The detail may hold several schemes already joined, when a metafile listed only refused
        // addresses.
        return QStringLiteral("نوع العنوان غير مقبول: %1").arg(error.detail);
    case Failure::MalformedAddress: return QStringLiteral("عنوان البث غير صالح");
    case Failure::HostNotFound: return QStringLiteral("تعذّر العثور على الخادم");
    case Failure::ConnectionRefused: return QStringLiteral("تعذّر الاتصال بالخادم");
    case Failure::NoResponse: return QStringLiteral("الخادم لا يستجيب");
    case Failure::NotFound:
        return withStatus(QStringLiteral("التسجيل غير موجود على الخادم"), error.httpStatus);
    case Failure::AccessDenied: return withStatus(QStringLiteral("رفض الخادم الطلب"), error.httpStatus);
    case Failure::ServerError: return withStatus(QStringLiteral("خطأ في الخادم"), error.httpStatus);
    case Failure::BadResponse: return QStringLiteral("ردّ الخادم غير مفهوم");
    case Failure::TooManyRedirects: return QStringLiteral("أعاد الخادم توجيه الطلب مرات كثيرة");
    case Failure::Stalled: return QStringLiteral("انقطع وصول البث");
    case Failure::Truncated: return QStringLiteral("البث ناقص أو تالف");
    case Failure::NotAudio: return QStringLiteral("المحتوى ليس تسجيلاً صوتياً يمكن تشغيله");
    case Failure::NoSound: return QStringLiteral("لا يحمل البث صوتاً يمكن تشغيله");
    case Failure::MissingPlugin:
        // The detail has to carry a package name here, or the sentence ends after the colon.
        return QStringLiteral("ينقص مكوّن لتشغيل هذا البث: ثبّت الحزمة %1").arg(error.detail);
    case Failure::UnsupportedCodec: return QStringLiteral("ترميز الصوت في هذا البث غير مدعوم");
    case Failure::MetafileTooLarge: return QStringLiteral("قائمة التشغيل أكبر من المسموح");
    case Failure::MetafileEmpty: return QStringLiteral("لا تحوي قائمة التشغيل عنواناً صالحاً");
    case Failure::AudioOutput: return QStringLiteral("تعذّر فتح مخرج الصوت");
    case Failure::Other: break;
    }
    // Reached by Failure::Other and by any value outside the enumeration.
    return QStringLiteral("تعذّر تشغيل البث");
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* failureName(Failure failure)
{
    switch (failure) {
    case Failure::NoSource: return "NoSource";
    case Failure::RefusedAddress: return "RefusedAddress";
    case Failure::MalformedAddress: return "MalformedAddress";
    case Failure::HostNotFound: return "HostNotFound";
    case Failure::ConnectionRefused: return "ConnectionRefused";
    case Failure::NoResponse: return "NoResponse";
    case Failure::NotFound: return "NotFound";
    case Failure::AccessDenied: return "AccessDenied";
    case Failure::ServerError: return "ServerError";
    case Failure::BadResponse: return "BadResponse";
    case Failure::TooManyRedirects: return "TooManyRedirects";
    case Failure::Stalled: return "Stalled";
    case Failure::Truncated: return "Truncated";
    case Failure::NotAudio: return "NotAudio";
    case Failure::NoSound: return "NoSound";
    case Failure::MissingPlugin: return "MissingPlugin";
    case Failure::UnsupportedCodec: return "UnsupportedCodec";
    case Failure::MetafileTooLarge: return "MetafileTooLarge";
    case Failure::MetafileEmpty: return "MetafileEmpty";
    case Failure::AudioOutput: return "AudioOutput";
    case Failure::Other: break;
    }
    return "Other";
}

}  // namespace player

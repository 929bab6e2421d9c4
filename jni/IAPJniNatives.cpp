/*
 * Binds the Java side's setGameVersion to JniUtil and converts Java strings to UTF-8 for the
 * native code. The conversion reads UTF-16 units and encodes them itself, because JNI's
 * GetStringUTFChars gives modified UTF-8, which writes characters above U+FFFF as two three-byte
 * surrogates.
 */
#include "IAPJniNatives.h"

#include "JniUtil.h"

#include <vector>

namespace {

// Expects a code point up to 0x10FFFF that is no surrogate; javaStringToUtf8 ensures both.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Runs on the host's thread: it only hands the text to the channel.
void JNICALL setGameVersion(JNIEnv* env, jclass, jstring versionName)
{
    JniUtil::setGameVersion(javaStringToUtf8(env, versionName));
}

} // namespace

std::string javaStringToUtf8(JNIEnv* env, jstring text)
{
    if (!text)
        return {};
    // Counts UTF-16 units, not characters, so a surrogate pair takes two entries.
    jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra ++i below skips the
            // low half.
            char32_t code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            appendUtf8(out, code);
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, 0xFFFD); // a lone surrogate has no UTF-8 form
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

bool registerIAPJniNatives(JNIEnv* env, jclass bridgeClass)
{
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("setGameVersion"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&setGameVersion)},
    };
    return env->RegisterNatives(bridgeClass, methods, 1) == JNI_OK;
}

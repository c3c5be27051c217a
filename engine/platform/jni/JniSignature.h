#pragma once
// A JNI method signature read into its type descriptors: "(ILjava/lang/String;)Z" takes "I" and
// "Ljava/lang/String;" and returns "Z". Of the object types only text crosses the bridge, so a value converts
// to a primitive descriptor or to "Ljava/lang/String;" and to nothing else.

#include <string>
#include <vector>

#include "platform/jni/JniValue.h"

namespace qx {

struct JniSignature {
    static constexpr const char* STRING_TYPE = "Ljava/lang/String;";

    std::vector<std::string> params;
    std::string ret;  // "V" for a void method

    // False when the text is not one well-formed signature (nothing may follow the return type).
    static bool parse(const std::string& text, JniSignature& out);
    // The value as the descriptor types it, narrowed the way Java casts ("B" keeps the low 8 bits, "C" is
    // unsigned); false when it cannot be (text for a number, a number for text, any other object type).
    static bool convert(const JniValue& value, const std::string& type, JniValue& out);
};

}  // namespace qx

#pragma once
// Texts that come from outside the installation (the update server's answer,
// the names inside the update package) in whichever encoding the other side
// used: UTF-8 when the bytes are valid UTF-8 (plain ASCII included), else GBK,
// the code page of the Chinese Windows tools and servers the system grew up
// with. Bytes that are neither become U+FFFD.
#include <string>
#include <string_view>

namespace lingchuan {

bool IsValidUtf8(std::string_view text);
std::string DecodeOutsideText(std::string_view bytes);

}  // namespace lingchuan

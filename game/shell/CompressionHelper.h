#pragma once
// The encoding of the save store: raw DEFLATE at level 9 (no zlib or gzip header) and standard
// Base64. Byte arrays are carried in std::string. Decoders give nullopt for anything malformed.
#include <optional>
#include <string>
#include <string_view>

namespace Quorvel {

class CompressionHelper {
public:
    // Base64 of the raw DEFLATE stream of the text's UTF-8 bytes.
    static std::string CompressString(std::string_view text);
    // Base64 decoding, raw inflate, and a check that the result is UTF-8 text.
    static std::optional<std::string> DecompressString(std::string_view text);

    // Raw DEFLATE bytes of the text.
    static std::string ZipStr(std::string_view text);
    // The UTF-8 text held in a raw DEFLATE stream.
    static std::optional<std::string> UnZipStr(std::string_view bytes);
    // Raw DEFLATE bytes of the Base64 text of the given bytes.
    static std::string Compress(std::string_view bytes);
    // The reverse of Compress.
    static std::optional<std::string> Decompress(std::string_view bytes);
};

}  // namespace Quorvel

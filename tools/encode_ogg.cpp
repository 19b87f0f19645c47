// Encodes sounds as Ogg Vorbis for the game's data and the tests.
//   tool_encode_ogg IN.wav OUT.ogg [quality 0..1]     a 16-bit PCM WAV (mono or stereo)
//   tool_encode_ogg --tone HZ SECONDS RATE OUT.ogg     a mono sine at half scale
// Encoding is deterministic: the stream serial number is fixed, so the same input gives the
// same file.
#include "ogg_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
using ogg_writer::encode;
using ogg_writer::Pcm;

// Fills a Pcm either from a WAV file or with a computed sine, then hands it to encode, which
// writes the Ogg file. The WAV is read whole into memory and its chunks are walked in order, with
// numbers put together from little-endian bytes whatever the machine's own order. The exit code is
// 0 on success, 1 when reading or writing fails and 2 for bad arguments.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Succeeds at the first data chunk that follows a valid format chunk; later chunks are not looked
// at. On failure, out may already hold the channels and rate.
bool read_wav(const char* file, Pcm& out) {
    FILE* f = std::fopen(file, "rb");
    if (!f) return false;
    std::vector<uint8_t> b;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
    std::fclose(f);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return false;
    bool fmt = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le32(&b[at + 4]);
        const uint8_t* body = &b[at + 8];
        // A chunk that claims more bytes than the file holds fails the whole file.
        if (at + 8 + size > b.size()) return false;
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
            // Format 1 is plain PCM, and the field at offset 14 is the number of bits per sample.
            if (le16(body) != 1 || le16(body + 14) != 16) return false;
            out.channels = le16(body + 2);
            out.rate = int(le32(body + 4));
            if (out.channels < 1 || out.channels > 2) return false;
            fmt = true;
        } else if (!std::memcmp(&b[at], "data", 4) && fmt) {
            // Two bytes per sample, with stereo left interleaved; an odd last byte is dropped.
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(le16(body + i * 2));
            return true;
        }
        // RIFF pads odd chunks to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    Pcm pcm;
    const char* target = nullptr;
    float quality = 0.5f;
    if (argc == 6 && std::strcmp(argv[1], "--tone") == 0) {
        double hz = std::atof(argv[2]), seconds = std::atof(argv[3]);
        pcm.rate = std::atoi(argv[4]);
        // atof and atoi give 0 for text that is no number, so such arguments are refused here too.
        if (hz <= 0 || seconds <= 0 || pcm.rate < 8000) return 2;
        // The count is cut to whole samples: 0.5 seconds at 44100 gives 22050.
        size_t n = size_t(seconds * pcm.rate);
        pcm.samples.resize(n);
        for (size_t i = 0; i < n; ++i)
            pcm.samples[i] = int16_t(16384.0 * std::sin(2.0 * M_PI * hz * double(i) / double(pcm.rate)));
        target = argv[5];
    } else if (argc == 3 || argc == 4) {
        if (!read_wav(argv[1], pcm)) {
            std::fprintf(stderr, "encode_ogg: %s is not a 16-bit PCM WAV\n", argv[1]);
            return 1;
        }
        if (argc == 4) quality = float(std::atof(argv[3]));
        target = argv[2];
    } else {
        std::fprintf(stderr,
                     "usage: tool_encode_ogg IN.wav OUT.ogg [quality] | --tone HZ SECONDS RATE OUT.ogg\n");
        return 2;
    }
    if (!encode(pcm, quality, target)) {
        std::fprintf(stderr, "encode_ogg: could not write %s\n", target);
        return 1;
    }
    return 0;
}

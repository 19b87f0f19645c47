// Encodes sounds as Ogg Vorbis for the game's data and the tests.
//   tool_encode_ogg IN.wav OUT.ogg [quality 0..1]     a 16-bit PCM WAV (mono or stereo)
//   tool_encode_ogg --tone HZ SECONDS RATE OUT.ogg     a mono sine at half scale
// Encoding is deterministic: the stream serial number is fixed, so the same input gives the
// same file.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Pcm {
    int rate = 44100, channels = 1;
    std::vector<int16_t> samples; // interleaved
};

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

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
        if (at + 8 + size > b.size()) return false;
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
            if (le16(body) != 1 || le16(body + 14) != 16) return false;
            out.channels = le16(body + 2);
            out.rate = int(le32(body + 4));
            if (out.channels < 1 || out.channels > 2) return false;
            fmt = true;
        } else if (!std::memcmp(&b[at], "data", 4) && fmt) {
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = int16_t(le16(body + i * 2));
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

bool encode(const Pcm& pcm, float quality, const char* file) {
    FILE* out = std::fopen(file, "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.rate, quality) != 0) {
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "zarvoleth tool_encode_ogg");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5A52564C);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, size_t(og.header_len), out);
        std::fwrite(og.body, 1, size_t(og.body_len), out);
    }
    size_t frames = pcm.samples.size() / size_t(pcm.channels), at = 0;
    bool eos = false;
    while (!eos) {
        size_t chunk = std::min<size_t>(1024, frames - at);
        if (chunk == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = float(pcm.samples[(at + i) * size_t(pcm.channels) + size_t(c)]) / 32768.0f;
            vorbis_analysis_wrote(&vd, int(chunk));
            at += chunk;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, size_t(og.header_len), out);
                    std::fwrite(og.body, 1, size_t(og.body_len), out);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(out) == 0;
}
} // namespace

int main(int argc, char** argv) {
    Pcm pcm;
    const char* target = nullptr;
    float quality = 0.5f;
    if (argc == 6 && std::strcmp(argv[1], "--tone") == 0) {
        double hz = std::atof(argv[2]), seconds = std::atof(argv[3]);
        pcm.rate = std::atoi(argv[4]);
        if (hz <= 0 || seconds <= 0 || pcm.rate < 8000) return 2;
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

// Ogg Vorbis encoding of 16-bit PCM, shared by the sound tools. Deterministic: the stream serial
// number is fixed, so the same samples give the same file with the same library.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace ogg_writer {

// Turns interleaved 16-bit samples into a Vorbis stream inside Ogg pages and writes it to disk.
// Samples go through libvorbis as float blocks, come out as packets, and reach the file once
// libogg has gathered them into pages. The three header packets must go in before any audio.
struct Pcm {
    int rate = 44100, channels = 1;
    std::vector<int16_t> samples; // interleaved
};

inline bool encode(const Pcm& pcm, float quality, const char* file) {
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
    // Flushing forces the headers out even if the page is not full, so audio starts on a fresh
    // page as Vorbis in Ogg requires.
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, size_t(og.header_len), out);
        std::fwrite(og.body, 1, size_t(og.body_len), out);
    }
    // Integer division drops an incomplete last frame: 5 stereo samples give 2 frames.
    size_t frames = pcm.samples.size() / size_t(pcm.channels), at = 0;
    bool eos = false;
    while (!eos) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0.
        size_t chunk = std::min<size_t>(1024, frames - at);
        if (chunk == 0) {
            // A count of zero tells libvorbis the input has ended, so the last packet carries the
            // end mark that finally sets eos.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(chunk));
            // Splits the interleaved samples into one array per channel, scaled so -32768 becomes
            // -1.0.
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = float(pcm.samples[(at + i) * size_t(pcm.channels) + size_t(c)]) / 32768.0f;
            vorbis_analysis_wrote(&vd, int(chunk));
            at += chunk;
        }
        // One chunk may yield no block or several, so drain them all before adding more.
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
    // The block and dsp state go before vi, which vd still points to.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(out) == 0;
}
} // namespace ogg_writer

#include "engine/media_decode.h"

#include <SDL2/SDL.h>
#include <png.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h> // after <cstdio>: it needs FILE
#include <jerror.h>

namespace {

// The largest picture a texture can come from; anything bigger is a broken or hostile file.
bool too_large(int64_t w, int64_t h) {
    return w > 8192 || h > 8192 || w * h > 16 * 1024 * 1024;
}

const char* const kTooLarge = "image larger than 16 million pixels or 8192 on a side";

// Whether the PNG file holds all of its chunks up to the closing IEND, each whole. The decoder would
// take a file cut short for a picture (reading only the header, or making up the rows that are gone).
bool png_is_whole(const uint8_t* data, size_t size) {
    size_t at = 8;
    while (size - at >= 12) {
        const uint32_t length = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                                uint32_t(data[at + 2]) << 8 | uint32_t(data[at + 3]);
        if (length > 0x7fffffffu || size - at - 12 < length) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;
}

bool decode_png(const uint8_t* data, size_t size, bool header_only, TextureRec& out, std::string& err) {
    if (!png_is_whole(data, size)) {
        err = "PNG file cut short";
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        err = img.message;
        png_image_free(&img);
        return false;
    }
    if (too_large(img.width, img.height) || img.width == 0 || img.height == 0) {
        err = kTooLarge;
        png_image_free(&img);
        return false;
    }
    out.width = int(img.width);
    out.height = int(img.height);
    if (header_only) {
        png_image_free(&img);
        return true;
    }
    img.format = PNG_FORMAT_RGBA;
    // Left unfilled: the decoder writes every byte.
    out.pixels.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.pixels.data(), 0, nullptr)) {
        err = img.message;
        out.pixels.clear();
        png_image_free(&img);
        return false;
    }
    return true;
}

} // namespace

// libpng leaves on an error with longjmp, so the frames that set its jump hold no C++ object.
struct PngRows::State {
    std::vector<uint8_t> file;
    size_t at = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    bool failed = false;
    char message[256] = "";
};

namespace {

void png_rows_error(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngRows::State*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "%s", message);
    png_longjmp(png, 1);
}

void png_rows_warning(png_structp, png_const_charp) {}

void png_rows_feed(png_structp png, png_bytep out, size_t count) {
    auto* s = static_cast<PngRows::State*>(png_get_io_ptr(png));
    if (s->file.size() - s->at < count) png_error(png, "PNG file cut short");
    std::memcpy(out, s->file.data() + s->at, count);
    s->at += count;
}

bool png_rows_header(PngRows::State* s) {
    if (setjmp(png_jmpbuf(s->png))) return false;
    png_set_read_fn(s->png, s, png_rows_feed);
    png_read_info(s->png, s->info);
    return true;
}

__attribute__((noinline)) void png_rows_loop(png_structp png, int count, uint8_t* out, size_t stride) {
    for (int i = 0; i < count; ++i) png_read_row(png, out + size_t(i) * stride, nullptr);
}

bool png_rows_step(PngRows::State* s, int count, uint8_t* out) {
    if (setjmp(png_jmpbuf(s->png))) return false;
    png_rows_loop(s->png, count, out, size_t(s->width) * 4);
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char* message;
};

void on_jpeg_error(j_common_ptr c) {
    JpegError* e = reinterpret_cast<JpegError*>(c->err);
    (*c->err->format_message)(c, e->message);
    longjmp(e->jump, 1);
}

// Warnings about damaged data would go to the standard error stream; the result says enough. A file
// that ends early is an error, though: the decoder would make up the rest, a whole large picture of
// grey from a few bytes.
void on_jpeg_message(j_common_ptr) {}

void on_jpeg_warning(j_common_ptr c, int level) {
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) (*c->err->error_exit)(c);
}

// The decoder leaves on an error with longjmp, so no C++ object lives in this frame: the pixels are a
// plain allocation that the caller copies and frees. Returns 0 on an error (message in `message`).
int read_jpeg(const unsigned char* data, unsigned long size, int header_only, int* width, int* height,
              unsigned char** pixels, char* message) {
    jpeg_decompress_struct info;
    JpegError error;
    unsigned char* volatile rows = nullptr;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = on_jpeg_error;
    error.mgr.output_message = on_jpeg_message;
    error.mgr.emit_message = on_jpeg_warning;
    error.message = message;
    jpeg_create_decompress(&info);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(rows);
        return 0;
    }
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    *width = int(info.image_width);
    *height = int(info.image_height);
    if (header_only || too_large(info.image_width, info.image_height) || info.image_width == 0 ||
        info.image_height == 0) {
        jpeg_destroy_decompress(&info);
        return 1;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    size_t stride = size_t(info.output_width) * 4;
    rows = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (!rows) {
        std::snprintf(message, JMSG_LENGTH_MAX, "out of memory");
        jpeg_destroy_decompress(&info);
        return 0;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *pixels = rows;
    return 1;
}

bool decode_jpeg(const uint8_t* data, size_t size, bool header_only, TextureRec& out, std::string& err) {
    char message[JMSG_LENGTH_MAX] = "";
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    if (!read_jpeg(data, static_cast<unsigned long>(size), header_only, &w, &h, &px, message)) {
        err = message[0] ? message : "image could not be decoded";
        return false;
    }
    if (w <= 0 || h <= 0 || too_large(w, h)) {
        std::free(px);
        err = kTooLarge;
        return false;
    }
    out.width = w;
    out.height = h;
    if (px) {
        out.pixels.assign(px, px + size_t(w) * size_t(h) * 4);
        std::free(px);
    }
    return true;
}

// Whether a TGA file is long enough for the pixels its header announces: the header, the image id
// and the colour map, then w x h pixels, or for run-length data at least one packet per 128 pixels.
// The decoder would otherwise make a whole image of zeros from a bare 18-byte header.
bool tga_holds_its_pixels(const uint8_t* data, size_t size, int w, int h) {
    if (size < 18) return false;
    const int type = data[2];
    const size_t map_entry = (size_t(data[7]) + 7) / 8;
    const size_t map_length = size_t(data[5]) | size_t(data[6]) << 8;
    const size_t before_pixels = 18 + size_t(data[0]) + (data[1] ? map_length * map_entry : 0);
    const size_t pixel_bytes = (size_t(data[16]) + 7) / 8;
    const size_t pixels = size_t(w) * size_t(h);
    const size_t least = type >= 9 ? (pixels + 127) / 128 * (1 + pixel_bytes) : pixels * pixel_bytes;
    return size >= before_pixels && size - before_pixels >= least;
}

// BMP and TGA, the formats without a library of their own here.
bool decode_other(const uint8_t* data, size_t size, bool header_only, TextureRec& out, std::string& err) {
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp) || w <= 0 || h <= 0) {
        const char* why = stbi_failure_reason();
        err = why ? why : "unknown image format";
        return false;
    }
    if (too_large(w, h)) {
        err = kTooLarge;
        return false;
    }
    const bool bmp = size >= 2 && data[0] == 'B' && data[1] == 'M';
    if (!bmp && !tga_holds_its_pixels(data, size, w, h)) {
        err = "file shorter than its pixel data";
        return false;
    }
    out.width = w;
    out.height = h;
    if (header_only) return true;
    stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
    if (!px) {
        const char* why = stbi_failure_reason();
        err = why ? why : "image could not be decoded";
        return false;
    }
    out.pixels.assign(px, px + size_t(w) * size_t(h) * 4);
    stbi_image_free(px);
    return true;
}

} // namespace

std::shared_ptr<PngRows> PngRows::open(std::vector<uint8_t>& file, int& width, int& height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0 ||
        !png_is_whole(file.data(), file.size()))
        return nullptr;
    std::shared_ptr<PngRows> rows(new PngRows());
    State* s = rows->m_state = new State();
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, png_rows_error, png_rows_warning);
    if (!s->png) return nullptr;
    s->info = png_create_info_struct(s->png);
    if (!s->info) return nullptr;
    s->file.swap(file);
    const bool read = png_rows_header(s);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    if (read) png_get_IHDR(s->png, s->info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    const bool plain =
        read && depth == 8 && colour == PNG_COLOR_TYPE_RGB_ALPHA && interlace == PNG_INTERLACE_NONE &&
        !png_get_valid(s->png, s->info, PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP | PNG_INFO_sRGB) &&
        w > 0 && h > 0 && !too_large(w, h);
    if (!plain) {
        // The caller reads the file whole.
        file.swap(s->file);
        return nullptr;
    }
    width = s->width = int(w);
    height = int(h);
    return rows;
}

PngRows::~PngRows() {
    if (!m_state) return;
    if (m_state->png)
        png_destroy_read_struct(&m_state->png, m_state->info ? &m_state->info : nullptr, nullptr);
    delete m_state;
}

bool PngRows::read(int count, uint8_t* out, std::string& err) {
    if (!m_state->failed && !png_rows_step(m_state, count, out)) m_state->failed = true;
    if (m_state->failed) err = m_state->message[0] ? m_state->message : "broken PNG data";
    return !m_state->failed;
}

bool decode_image(const uint8_t* data, size_t size, bool header_only, TextureRec& out, std::string& err) {
    if (!data || size == 0 || size > size_t(INT_MAX)) {
        err = "empty or oversized file";
        return false;
    }
    out.width = out.height = 0;
    out.pixels.clear();
    static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    bool ok;
    if (size >= 8 && std::memcmp(data, png_signature, 8) == 0)
        ok = decode_png(data, size, header_only, out, err);
    else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        ok = decode_jpeg(data, size, header_only, out, err);
    else
        ok = decode_other(data, size, header_only, out, err);
    if (!ok) out.width = out.height = 0;
    return ok;
}

namespace {
// A chunk that claims more bytes than the file holds is cut to what is there, so the reader
// never reserves memory for data that does not exist.
std::vector<uint8_t> clamp_riff_chunks(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    size_t at = 12;
    while (at + 8 <= size) {
        uint32_t len = uint32_t(copy[at + 4]) | uint32_t(copy[at + 5]) << 8 | uint32_t(copy[at + 6]) << 16 |
                       uint32_t(copy[at + 7]) << 24;
        size_t room = size - at - 8;
        if (len > room) {
            len = uint32_t(room);
            for (int i = 0; i < 4; ++i) copy[at + 4 + size_t(i)] = uint8_t(len >> (8 * i));
        }
        at += 8 + size_t(len) + (len & 1);
    }
    return copy;
}

bool decode_wav(const uint8_t* data, size_t size, SoundRec& out, std::string& err) {
    std::vector<uint8_t> file = clamp_riff_chunks(data, size);
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), int(file.size()));
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        err = SDL_GetError();
        return false;
    }
    int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    int r = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(channels),
                              spec.freq);
    if (r < 0) {
        err = SDL_GetError();
        SDL_FreeWAV(buf);
        return false;
    }
    std::vector<uint8_t> work(size_t(len) * size_t(cvt.len_mult) + 16);
    if (len > 0) std::memcpy(work.data(), buf, len); // an empty data chunk may come with no buffer
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = int(len);
    if (r > 0 && SDL_ConvertAudio(&cvt) != 0) {
        err = SDL_GetError();
        return false;
    }
    size_t bytes = r > 0 ? size_t(cvt.len_cvt) : size_t(len);
    out.channels = channels;
    out.rate = spec.freq;
    out.samples.resize(bytes / 2);
    if (!out.samples.empty()) std::memcpy(out.samples.data(), work.data(), out.samples.size() * 2);
    return true;
}

// The Ogg file held in memory, read through libvorbisfile's callbacks.
struct MemoryFile {
    const uint8_t* data;
    size_t size, pos;
};

size_t mem_read(void* ptr, size_t size, size_t nmemb, void* src) {
    auto* m = static_cast<MemoryFile*>(src);
    if (size == 0) return 0;
    size_t n = std::min(nmemb, (m->size - m->pos) / size);
    std::memcpy(ptr, m->data + m->pos, n * size);
    m->pos += n * size;
    return n;
}

int mem_seek(void* src, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryFile*>(src);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(m->pos)
                                            : ogg_int64_t(m->size);
    ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(m->size)) return -1;
    m->pos = size_t(to);
    return 0;
}

long mem_tell(void* src) {
    return long(static_cast<MemoryFile*>(src)->pos);
}

// The longest Ogg page: its 27-byte header, 255 lacing values and 255 segments of 255 bytes.
constexpr size_t kLongestOggPage = 27 + 255 + 255 * 255;

// Where the Ogg stream held in memory ends: the end of its last whole page. Damaged bytes between
// pages are stepped over, as the decoder does, as long as a page may follow; once more than a page's
// length of bytes holds no page, the rest is no part of the stream (junk appended to the file) and is
// not read at all. The decoder, given the whole file, would search all of it for pages, from the end.
size_t ogg_stream_extent(const uint8_t* data, size_t size) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    size_t fed = 0, at = 0, end = 0;
    for (;;) {
        ogg_page page;
        const long r = ogg_sync_pageseek(&sync, &page);
        if (r > 0) {
            at += size_t(r);
            end = at;
            continue;
        }
        if (r < 0) {
            at += size_t(-r);
            if (at - end > kLongestOggPage) break;
            continue;
        }
        // More bytes are needed, unless what is left of the gap since the last page is already too long
        // to hold one.
        if (fed == size || fed - end > 2 * kLongestOggPage) break;
        const size_t n = std::min<size_t>(size - fed, 4096);
        char* buffer = ogg_sync_buffer(&sync, long(n));
        if (!buffer) break;
        std::memcpy(buffer, data + fed, n);
        ogg_sync_wrote(&sync, long(n));
        fed += n;
    }
    ogg_sync_clear(&sync);
    return end;
}

bool decode_ogg(const uint8_t* data, size_t size, SoundRec& out, std::string& err) {
    MemoryFile file{data, ogg_stream_extent(data, size), 0};
    ov_callbacks callbacks{mem_read, mem_seek, nullptr, mem_tell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        err = "broken Ogg Vorbis stream";
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 192000) {
        ov_clear(&vf);
        err = "Ogg Vorbis stream with a bad channel count or sample rate";
        return false;
    }
    int in_channels = info->channels;
    out.channels = in_channels >= 2 ? 2 : 1;
    out.rate = int(info->rate);
    out.samples.clear();
    std::vector<int16_t> chunk(4096 * size_t(in_channels));
    int section = 0, first_section = -1;
    bool ok = true;
    for (;;) {
        long bytes =
            ov_read(&vf, reinterpret_cast<char*>(chunk.data()), int(chunk.size() * 2), 0, 2, 1, &section);
        if (bytes == 0) break;
        if (bytes == OV_HOLE) continue; // a gap in the data: carry on after it
        if (bytes < 0) {
            err = "broken Ogg Vorbis data";
            ok = false;
            break;
        }
        if (first_section < 0) first_section = section;
        vorbis_info* now = ov_info(&vf, section);
        if (section != first_section && (!now || now->channels != in_channels || now->rate != info->rate)) {
            err = "chained Ogg Vorbis streams of different formats";
            ok = false;
            break;
        }
        size_t frames = size_t(bytes) / 2 / size_t(in_channels);
        // Beyond stereo only the front pair is kept.
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < out.channels; ++c)
                out.samples.push_back(chunk[f * size_t(in_channels) + size_t(c)]);
        // 64 million samples (over ten minutes of stereo at 48 kHz) is more than any effect or
        // music loop needs.
        if (out.samples.size() > (size_t(1) << 26)) {
            err = "Ogg Vorbis stream too long";
            ok = false;
            break;
        }
    }
    ov_clear(&vf);
    if (ok && out.samples.empty()) {
        err = "Ogg Vorbis stream without samples";
        ok = false;
    }
    return ok;
}
} // namespace

bool decode_sound(const uint8_t* data, size_t size, SoundRec& out, std::string& err) {
    if (!data || size < 12 || size > size_t(INT_MAX)) {
        err = "empty or oversized file";
        return false;
    }
    bool ok;
    if (std::memcmp(data, "OggS", 4) == 0)
        ok = decode_ogg(data, size, out, err);
    else if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        ok = decode_wav(data, size, out, err);
    else {
        err = "neither WAV nor Ogg Vorbis";
        ok = false;
    }
    if (!ok) return false;
    if (out.samples.size() < size_t(out.channels)) {
        err = "sound without samples";
        return false;
    }
    out.length = double(out.samples.size() / size_t(out.channels)) / double(out.rate);
    return true;
}

bool write_png(const char* filename, int width, int height, const uint8_t* rgba) {
    return stbi_write_png(filename, width, height, 4, rgba, width * 4) != 0;
}

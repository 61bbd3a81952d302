/*
 * Encodes animated GIFs in one pass. Each frame is converted to ARGB32, mapped pixel by pixel to
 * an index of a fixed 256-entry palette, and LZW-compressed into length-prefixed sub-blocks
 * through CBitWriter. encodeGif writes the header, global palette and loop extension once, then a
 * control block, image descriptor and compressed data for each frame, and the trailer last.
 * writeGif only adds the file write.
 */
#include "tools/assetgen/GifWriter.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace assetgen {
namespace {

// Index 0 is reserved for transparency, so the cube occupies indexes 1 to 216 and the greys take
// the remaining 39, indexes 217 to 255.
constexpr int kTransparent = 0;
constexpr int kCubeBase = 1; // 216 cube colours, then greys
constexpr int kGreyBase = kCubeBase + 216;
constexpr int kGreys = 256 - kGreyBase;

QRgb paletteColour(int index) {
    if (index == kTransparent)
        return qRgb(0, 0, 0);
    if (index < kGreyBase) {
        const int c = index - kCubeBase;
        // Each cube axis has six levels 51 apart. Index 216 is c = 215, which gives (5·51, 5·51,
        // 5·51), that is white.
        return qRgb(c / 36 * 51, c / 6 % 6 * 51, c % 6 * 51);
    }
    // Spreads the 39 greys evenly over 0 … 255: index 217 is black, 255 is white, and 236 is 127.
    const int g = (index - kGreyBase) * 255 / (kGreys - 1);
    return qRgb(g, g, g);
}

uint8_t paletteIndex(QRgb p) {
    if (qAlpha(p) < 128)
        return kTransparent;
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    // Rounds a channel to the nearest of six levels. For example, 255 gives (1275 + 127) / 255 =
    // 5, and 100 gives 627 / 255 = 2.
    auto level = [](int v) { return (v * 5 + 127) / 255; };
    const int cube = kCubeBase + level(r) * 36 + level(g) * 6 + level(b);
    // Greys keep their shade better on the grey ramp than on the cube.
    if (std::abs(r - g) < 8 && std::abs(g - b) < 8) {
        // A mid grey of 128 maps to 217 + (128·38 + 127) / 255 = 217 + 19 = 236, whose palette
        // entry is 127.
        const int grey = kGreyBase + ((r + g + b) / 3 * (kGreys - 1) + 127) / 255;
        return static_cast<uint8_t>(grey);
    }
    return static_cast<uint8_t>(cube);
}

// Packs codes of varying width least significant bit first, as GIF requires. It cuts the byte
// stream into sub-blocks of at most 255 bytes, each preceded by its length.
class CBitWriter {
public:
    explicit CBitWriter(QByteArray& out) : m_out(out) {}
    void Put(int code, int bits) {
        // Codes are at most 12 bits wide and fewer than 8 bits stay buffered after each call, so
        // the 32-bit buffer cannot overflow.
        m_nBuffer |= static_cast<uint32_t>(code) << m_nBits;
        m_nBits += bits;
        while (m_nBits >= 8) {
            Byte(static_cast<uint8_t>(m_nBuffer & 0xFF));
            m_nBuffer >>= 8;
            m_nBits -= 8;
        }
    }
    // Pads the last partial byte, flushes the short final block, and writes the zero-length block
    // that ends the image data.
    void Finish() {
        if (m_nBits > 0)
            Byte(static_cast<uint8_t>(m_nBuffer & 0xFF));
        FlushBlock();
        m_out.append('\0');
    }

private:
    void Byte(uint8_t b) {
        m_block[m_nBlock++] = b;
        if (m_nBlock == 255)
            FlushBlock();
    }
    void FlushBlock() {
        if (m_nBlock == 0)
            return;
        m_out.append(static_cast<char>(m_nBlock));
        m_out.append(reinterpret_cast<const char*>(m_block.data()), m_nBlock);
        m_nBlock = 0;
    }
    QByteArray& m_out;
    uint32_t m_nBuffer = 0;
    int m_nBits = 0;
    std::array<uint8_t, 255> m_block{};
    int m_nBlock = 0;
};

void lzw(QByteArray& out, const std::vector<uint8_t>& pixels) {
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    out.append(char(8)); // minimum code size
    CBitWriter bits(out);
    // The dictionary is a flat table indexed by prefix code × 256 + next pixel. Each entry holds
    // the code of that extended string or −1, and 4096 × 256 entries cover every 12-bit prefix.
    std::vector<int16_t> table(4096 * 256, -1);
    int codeSize = 9;
    int maxCode = kEnd;
    bits.Put(kClear, codeSize);
    // Empty pixel data still emits code 0 before the end code.
    int prefix = pixels.empty() ? 0 : pixels.front();
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        int16_t& entry =
            table[static_cast<std::size_t>(prefix) * 256 + static_cast<std::size_t>(k)];
        if (entry >= 0) {
            prefix = entry;
            continue;
        }
        // The string prefix + k is new, so the prefix's code goes out at the current width and the
        // new string takes the next free code.
        bits.Put(prefix, codeSize);
        entry = static_cast<int16_t>(++maxCode);
        // The width grows once the newest code no longer fits; for example, code 512 moves the
        // width from 9 to 10 bits.
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // When codes reach 4095, a clear code is sent and both the dictionary and the width
        // restart, which keeps every code within 12 bits.
        if (maxCode == 4095) {
            bits.Put(kClear, codeSize);
            std::fill(table.begin(), table.end(), int16_t(-1));
            codeSize = 9;
            maxCode = kEnd;
        }
        prefix = k;
    }
    bits.Put(prefix, codeSize);
    bits.Put(kEnd, codeSize);
    bits.Finish();
}

void u16(QByteArray& out, int v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace

QByteArray encodeGif(const std::vector<GifFrame>& frames) {
    if (frames.empty() || frames.front().image.isNull())
        return {};
    const QSize size = frames.front().image.size();
    QByteArray out("GIF89a");
    u16(out, size.width());
    u16(out, size.height());
    out.append(char(0xF7)); // global table of 256 colours
    out.append(char(kTransparent));
    out.append(char(0));
    for (int i = 0; i < 256; ++i) {
        const QRgb c = paletteColour(i);
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    u16(out, 0); // loop for ever
    out.append('\0');
    for (const GifFrame& f : frames) {
        // Every frame is scaled to the first frame's size, because the logical screen and each
        // image descriptor use that size.
        const QImage image = f.image.convertToFormat(QImage::Format_ARGB32).scaled(size);
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x09)); // restore to background, transparent index set
        u16(out, f.delayCs);
        out.append(char(kTransparent));
        out.append('\0');
        out.append(char(0x2C));
        u16(out, 0);
        u16(out, 0);
        u16(out, size.width());
        u16(out, size.height());
        out.append('\0');
        std::vector<uint8_t> pixels;
        pixels.reserve(static_cast<std::size_t>(size.width()) *
                       static_cast<std::size_t>(size.height()));
        for (int y = 0; y < size.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                pixels.push_back(paletteIndex(line[x]));
        }
        lzw(out, pixels);
    }
    // 0x3B is the GIF trailer that ends the file.
    out.append(char(0x3B));
    return out;
}

bool writeGif(const QString& path, const std::vector<GifFrame>& frames) {
    const QByteArray data = encodeGif(frames);
    QFile file(path);
    // Empty data fails before the file is opened, so no empty file is created. A short write also
    // returns false.
    return !data.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace assetgen

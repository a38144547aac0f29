#include "sharpen.h"

#include "blockcopy.h"
#include "dibblock.h"

#include "core/orderedwork.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace glimmerix
{

namespace
{

// Sums of three channel values: 0..765.
constexpr std::size_t kSums = 766;

// (s + 1) div 3 for every sum of three channel values.
struct ThirdTable {
    std::array<std::uint8_t, kSums> values {};
    ThirdTable()
    {
        for (std::size_t s = 0; s < values.size(); ++s)
            values[s] = std::uint8_t((s + 1) / 3);
    }
};

const ThirdTable &thirds()
{
    static const ThirdTable table;
    return table;
}

// Blurs one row of 24-bit pixels along the row, repeating the border pixels.
void blurRow(const unsigned char *in, unsigned char *out, std::size_t width)
{
    const auto &third = thirds().values;
    const std::size_t used = width * 3;
    if (width == 1) {
        std::copy_n(in, 3, out);
        return;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        out[c] = third[2 * in[c] + in[c + 3]];
        out[used - 3 + c] = third[in[used - 6 + c] + 2 * in[used - 3 + c]];
    }
    for (std::size_t i = 3; i < used - 3; ++i)
        out[i] = third[in[i - 3] + in[i] + in[i + 3]];
}

} // namespace

int sharpenStrength(int position)
{
    // p x 1.5, truncated.
    return std::clamp(position, 0, 256) * 3 / 2;
}

std::array<int, 511> sharpenDifferenceTable(int strength)
{
    std::array<int, 511> table {};
    for (int d = -255; d <= 255; ++d)
        table[std::size_t(d + 255)]
            = d >= 0 ? (50 + d * strength) / 100 : -((50 + (-d - 1) * strength) / 100);
    return table;
}

namespace
{

// Rows [first, last) of the sharpened picture. Each band keeps its own three row-blurred rows
// (above, at and below the row being written, the picture's border rows repeated), so bands
// share nothing and the column pass reads from the cache.
void sharpenRows(BITMAPINFOHEADER *source, BITMAPINFOHEADER *target,
    const std::vector<std::uint8_t> &sharpened, std::int32_t first, std::int32_t last)
{
    const std::size_t width = std::size_t(source->biWidth);
    const std::int32_t height = source->biHeight;
    const std::size_t used = width * 3;
    std::vector<unsigned char> rows(used * 3);
    auto rowBlur = [&](std::int32_t row) { return rows.data() + std::size_t(row % 3) * used; };
    const auto blurred = [&](std::int32_t row) {
        blurRow(dibRow(source, row), rowBlur(row), width);
    };
    blurred(first);
    if (first > 0)
        blurred(first - 1);
    if (first + 1 < height)
        blurred(first + 1);
    for (std::int32_t row = first; row < last; ++row) {
        if (row > first && row + 1 < height)
            blurred(row + 1);
        const unsigned char *below = rowBlur(std::max(row - 1, 0));
        const unsigned char *here = rowBlur(row);
        const unsigned char *above = rowBlur(std::min(row + 1, height - 1));
        const unsigned char *in = dibRow(source, row);
        unsigned char *out = dibRow(target, row);
        for (std::size_t i = 0; i < used; ++i)
            out[i] = sharpened[std::size_t(in[i]) * kSums + below[i] + here[i] + above[i]];
    }
}

} // namespace

BlockHandle sharpenPicture(BlockHandle block, int strength, BlockHandle spare)
{
    OwnedBlock reusable(spare);
    BITMAPINFOHEADER *source = checkedDibHeader(block);
    if (!source || source->biBitCount != 24)
        return 0;
    const BlockHandle result
        = blockShapedLike(source, source->biWidth, source->biHeight, reusable.release());
    if (result == 0)
        return 0;
    BITMAPINFOHEADER *target = dibHeader(result);
    // The sharpened value for every channel value x and sum s of three row-blurred values (the
    // blurred value is (s + 1) div 3): 196 KB, which stays in the cache and is faster than
    // working the value out.
    const std::array<int, 511> difference = sharpenDifferenceTable(strength);
    const auto &third = thirds().values;
    std::vector<std::uint8_t> sharpened(256 * kSums);
    for (int x = 0; x < 256; ++x) {
        for (std::size_t sum = 0; sum < kSums; ++sum)
            sharpened[std::size_t(x) * kSums + sum] = std::uint8_t(
                std::clamp(x + difference[std::size_t(x - third[sum] + 255)], 0, 255));
    }
    const std::int32_t height = source->biHeight;

    // Bands of rows on every core; a small picture is not worth a thread.
    constexpr std::int64_t kPixelsPerBand = 256 * 1024;
    const std::int64_t pixels = std::int64_t(source->biWidth) * height;
    const int bands = int(std::clamp<std::int64_t>(
        pixels / kPixelsPerBand, 1, std::min<std::int64_t>(defaultWorkerCount(), height)));
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band)
        helpers.emplace_back(sharpenRows, source, target, std::cref(sharpened),
            std::int32_t(std::int64_t(height) * band / bands),
            std::int32_t(std::int64_t(height) * (band + 1) / bands));
    sharpenRows(source, target, sharpened, 0, std::int32_t(height / bands));
    for (std::thread &helper : helpers)
        helper.join();
    return result;
}

} // namespace glimmerix

#include "imaadpcm.h"

#include "waveformat.h"
#include "wavelayout.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace glimmerix
{

namespace
{

constexpr int kStepSizes[89] = { 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34,
    37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253,
    279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411,
    1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484,
    7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623,
    27086, 29794, 32767 };
constexpr int kIndexSteps[8] = { -1, -1, -1, -1, 2, 4, 6, 8 };
constexpr int kHeaderBytes = 4; // per channel
constexpr int kGroupBytes = 4; // per channel: 8 samples

// One channel's decoder state.
struct Channel {
    int predicted = 0;
    int index = 0;

    std::int16_t next(int nibble)
    {
        const int step = kStepSizes[index];
        int difference = step >> 3;
        if (nibble & 4)
            difference += step;
        if (nibble & 2)
            difference += step >> 1;
        if (nibble & 1)
            difference += step >> 2;
        predicted += (nibble & 8) ? -difference : difference;
        predicted = std::clamp(predicted, -32768, 32767);
        index = std::clamp(index + kIndexSteps[nibble & 7], 0, 88);
        return std::int16_t(predicted);
    }
};

} // namespace

std::optional<ImaAdpcmLayout> imaAdpcmLayout(QByteArrayView formatBlock)
{
    const WaveFormat format = WaveFormat::fromBlock(formatBlock);
    if (format.formatTag != WaveLayout::kTagImaAdpcm || format.bitsPerSample != 4
        || format.channels < 1 || format.channels > 8 || format.samplesPerSec == 0)
        return std::nullopt;
    const int headers = kHeaderBytes * format.channels;
    const int groups = kGroupBytes * format.channels;
    if (format.blockAlign < headers || (format.blockAlign - headers) % groups != 0)
        return std::nullopt;
    return ImaAdpcmLayout { format.channels, format.blockAlign,
        (format.blockAlign - headers) / groups * 8 + 1 };
}

int decodeImaAdpcmBlock(const ImaAdpcmLayout &layout, QByteArrayView block, std::int16_t *out)
{
    const int channels = layout.channels;
    const qsizetype size = std::min<qsizetype>(block.size(), layout.blockAlign);
    if (size < kHeaderBytes * channels)
        return 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(block.data());
    Channel state[8];
    for (int c = 0; c < channels; ++c) {
        state[c].predicted = qFromLittleEndian<std::int16_t>(bytes + kHeaderBytes * c);
        state[c].index = std::min<int>(bytes[kHeaderBytes * c + 2], 88);
        out[c] = std::int16_t(state[c].predicted);
    }
    // Whole groups of every channel only: a cut group at the end is left out.
    const qsizetype groups = (size - kHeaderBytes * channels) / (kGroupBytes * channels);
    for (qsizetype g = 0; g < groups; ++g) {
        const unsigned char *group = bytes + kHeaderBytes * channels + g * kGroupBytes * channels;
        for (int c = 0; c < channels; ++c) {
            for (int b = 0; b < kGroupBytes; ++b) {
                const unsigned char byte = group[c * kGroupBytes + b];
                const qsizetype sample = 1 + g * 8 + b * 2;
                out[sample * channels + c] = state[c].next(byte & 0x0F);
                out[(sample + 1) * channels + c] = state[c].next(byte >> 4);
            }
        }
    }
    return int(1 + groups * 8);
}

std::int64_t imaAdpcmSamples(const ImaAdpcmLayout &layout, std::int64_t dataLength)
{
    if (layout.blockAlign <= 0 || dataLength <= 0)
        return 0;
    const std::int64_t whole = dataLength / layout.blockAlign;
    const std::int64_t rest = dataLength % layout.blockAlign;
    const int headers = kHeaderBytes * layout.channels;
    const std::int64_t last
        = rest < headers ? 0 : 1 + (rest - headers) / (kGroupBytes * layout.channels) * 8;
    return whole * layout.samplesPerBlock + last;
}

ImaAdpcmDecoder::ImaAdpcmDecoder(
    QIODevice *source, std::int64_t dataLength, const ImaAdpcmLayout &layout)
    : m_source(source)
    , m_sourceLeft(std::max<std::int64_t>(0, dataLength))
    , m_layout(layout)
    , m_pcmBytes(imaAdpcmSamples(layout, m_sourceLeft) * layout.channels * 2)
    , m_block(layout.blockAlign, '\0')
{
}

qint64 ImaAdpcmDecoder::readData(char *data, qint64 maxSize)
{
    qint64 done = 0;
    while (done < maxSize) {
        if (m_decodedAt == m_decoded.size()) {
            if (m_sourceLeft <= 0)
                break;
            const qint64 want = std::min<std::int64_t>(m_layout.blockAlign, m_sourceLeft);
            const qint64 got = m_source->read(m_block.data(), want);
            if (got <= 0) {
                m_sourceLeft = 0;
                break;
            }
            m_sourceLeft -= got;
            m_decoded.resize(qsizetype(m_layout.samplesPerBlock) * m_layout.channels * 2);
            const int samples
                = decodeImaAdpcmBlock(m_layout, QByteArrayView(m_block.constData(), got),
                    reinterpret_cast<std::int16_t *>(m_decoded.data()));
            m_decoded.resize(qsizetype(samples) * m_layout.channels * 2);
            // WAVE samples are little-endian whatever the machine.
            qToLittleEndian<std::int16_t>(
                m_decoded.constData(), m_decoded.size() / 2, m_decoded.data());
            m_decodedAt = 0;
            if (samples == 0)
                continue;
        }
        const qint64 take = std::min<qint64>(maxSize - done, m_decoded.size() - m_decodedAt);
        std::memcpy(data + done, m_decoded.constData() + m_decodedAt, size_t(take));
        m_decodedAt += qsizetype(take);
        done += take;
    }
    return done;
}

} // namespace glimmerix

#pragma once

#include <QByteArrayView>
#include <QIODevice>

#include <cstdint>
#include <optional>

namespace glimmerix
{

// How IMA ADPCM sound data (WAVE format tag 0x0011, 4 bits a sample) is cut into blocks: each
// block holds, for every channel, a 4-byte header (the first sample and the step index), then
// groups of 4 bytes (8 samples) per channel in turn.
struct ImaAdpcmLayout {
    int channels = 0;
    int blockAlign = 0;
    int samplesPerBlock = 0; // per channel, the header's sample included
};

// The layout a format block describes; nullopt when it is no IMA ADPCM the decoder can take
// (another tag, not 4 bits, 1 to 8 channels, a block that does not hold whole groups).
std::optional<ImaAdpcmLayout> imaAdpcmLayout(QByteArrayView formatBlock);

// Decodes one block into interleaved 16-bit samples at `out` (room for samplesPerBlock *
// channels). A block shorter than blockAlign (the end of the data) decodes as far as it goes.
// Returns the samples per channel decoded; 0 when the block cannot hold its headers. Every read
// stays inside `block`.
int decodeImaAdpcmBlock(const ImaAdpcmLayout &layout, QByteArrayView block, std::int16_t *out);

// Samples per channel that `dataLength` bytes of IMA ADPCM data decode to.
std::int64_t imaAdpcmSamples(const ImaAdpcmLayout &layout, std::int64_t dataLength);

// A read-only device that gives the 16-bit PCM of the IMA ADPCM data `source` holds from its
// current position (`dataLength` bytes), decoding one block at a time, so that a long sound
// never sits in memory decoded.
class ImaAdpcmDecoder final : public QIODevice
{
public:
    ImaAdpcmDecoder(QIODevice *source, std::int64_t dataLength, const ImaAdpcmLayout &layout);

    bool isSequential() const override { return true; }
    // Bytes of PCM the whole data decodes to.
    std::int64_t pcmBytes() const { return m_pcmBytes; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    std::int64_t m_sourceLeft;
    ImaAdpcmLayout m_layout;
    std::int64_t m_pcmBytes;
    QByteArray m_block;
    QByteArray m_decoded;
    qsizetype m_decodedAt = 0;
};

} // namespace glimmerix

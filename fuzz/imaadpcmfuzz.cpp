// Fuzz target: the IMA ADPCM decoder over the data of any WAVE file that loads, read to its end
// in pieces of changing size; it must give exactly the PCM length it announced.

#include "media/imaadpcm.h"
#include "media/wavefile.h"

#include <QBuffer>

#include <cstdlib>

using namespace glimmerix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    WaveFile wave;
    if (!wave.load(device))
        return 0;
    const std::optional<ImaAdpcmLayout> layout = imaAdpcmLayout(wave.formatBlock());
    if (!layout)
        return 0;
    if (!device.seek(wave.dataOffset()))
        std::abort();
    ImaAdpcmDecoder decoder(&device, wave.dataLength(), *layout);
    decoder.open(QIODevice::ReadOnly);
    QByteArray piece(4099, '\0');
    qint64 total = 0;
    for (qint64 want = 1;; want = want * 3 % 4099 + 1) {
        const qint64 got = decoder.read(piece.data(), want);
        if (got < 0 || got > want)
            std::abort();
        if (got == 0)
            break;
        total += got;
    }
    if (total != decoder.pcmBytes())
        std::abort();
    return 0;
}

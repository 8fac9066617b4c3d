// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imaging/wmf/wmfplayer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QSize>

namespace bb::wmf {

// Reads a Windows metafile through QImageReader like any other format: the size from the file
// alone, and a drawing straight at the asked size (ScaledSize), without loss. The size and the
// drawing of one file share one time limit, and the drawing keeps within the loader's decode
// budget, copies included.
class WmfHandler : public QImageIOHandler {
public:
    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    // From the first bytes only (peeked, never consumed).
    static bool canRead(QIODevice* device);

private:
    // The whole file, read once for both the size and the drawing; false when it cannot be read
    // or is larger than any drawing made by hand.
    bool load() const;
    // The player's limits for what is left of the handler's time.
    Limits limits() const;

    mutable QByteArray m_data;
    mutable QElapsedTimer m_clock; // since the file was read
    mutable bool m_loaded = false;
    mutable bool m_readable = false;
    QSize m_scaledSize;
};

} // namespace bb::wmf

// Linked statically; every program and test that reads pictures imports it once with
// Q_IMPORT_PLUGIN(WmfImagePlugin).
class WmfImagePlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "wmf.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};

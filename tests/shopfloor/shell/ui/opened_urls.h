// Takes the place of the desktop's browser for file addresses while it lives.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace test {

class OpenedUrls final : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }

    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

} // namespace test

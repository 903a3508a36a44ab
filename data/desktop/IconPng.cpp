// Build-time helper: writes the shipped window icon as the PNG sizes of the freedesktop icon theme,
// <out>/<N>x<N>/apps/<name>.png, each scaled from the largest picture the icon file holds.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // image format plugins (ICO) are found through the application
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 5) {
        err << "usage: lu_icon_png ICON.ico OUT_DIR NAME SIZE...\n";
        return 2;
    }
    QImageReader reader(args[1]);
    QImage best;
    for (int i = 0; i < qMax(1, reader.imageCount()); ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
            best = image;
    }
    if (best.isNull()) {
        err << "lu_icon_png: cannot read " << args[1] << ": " << reader.errorString() << "\n";
        return 1;
    }
    best = best.convertToFormat(QImage::Format_ARGB32);
    for (int i = 4; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size <= 0) {
            err << "lu_icon_png: not a size: " << args[i] << "\n";
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString file = folder + u'/' + args[3] + QStringLiteral(".png");
        const QImage scaled = best.size() == QSize(size, size)
                                  ? best
                                  : best.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!QDir().mkpath(folder) || !scaled.save(file, "PNG")) {
            err << "lu_icon_png: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}

// Measures how soon a photo is on the screen after its viewer starts, side by side with other
// photo viewers in one run:
//   drawlume-viewer-probe RUNS PROGRAM... (each PROGRAM a command line in one argument, the photo
//   appended, for example "eog" "gthumb" "build-test/bin/drawlume")
// Under a display of its own (xvfb-run), on a 4032 × 3024 JPEG stored sideways (EXIF orientation
// 6). Each run starts a program with a fresh home folder and watches the screen until the photo's
// colour covers a part of it: the time from the start to then, and the program's resident memory
// at that moment. The programs take turns, round after round, so each meets the same machine;
// medians over the runs, and each as a ratio to the first program.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <opencv2/core.hpp>

#include "platform/imaging/codec.h"

// exiv2 0.27 hands its images over in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace {

// A colour no program's own window has, so the photo is told from everything else on the screen.
const QColor kPhotoColour(236, 40, 190);
constexpr int kTimeoutMs = 20000;

// The photo: the colour with noise, so its JPEG has a camera photo's size (about 6 MB).
bool writePhoto(const QString& file) {
  cv::Mat pixels(3024, 4032, CV_8UC4,
                 cv::Scalar(kPhotoColour.blue(), kPhotoColour.green(), kPhotoColour.red(), 255));
  cv::RNG random(7);
  cv::Mat signedNoise(pixels.size(), CV_16SC4);
  random.fill(signedNoise, cv::RNG::NORMAL, cv::Scalar(0, 0, 0, 0), cv::Scalar(14, 14, 14, 0));
  cv::Mat wide;
  pixels.convertTo(wide, CV_16SC4);
  cv::add(wide, signedNoise, wide);
  wide.convertTo(pixels, CV_8UC4);
  const drawlume::Image photo(std::make_shared<const drawlume::Bitmap>(pixels, true));
  if (!drawlume::encodeImageFile(photo, file.toStdString(), 92)) return false;
  try {
    auto image = Exiv2::ImageFactory::open(file.toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Image.Orientation"] = static_cast<uint16_t>(6);
    image->setExifData(exif);
    image->writeMetadata();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Whether the photo's colour covers at least 200 × 150 pixels anywhere on the screen (a grid of
// points 16 pixels apart): a program's window goes wherever it likes and is as large as it likes.
bool photoShown(const QImage& shot) {
  if (shot.isNull()) return false;
  constexpr int kStep = 16;
  constexpr int kEnoughPoints = (200 / kStep) * (150 / kStep);
  int matching = 0;
  for (int y = kStep / 2; y < shot.height(); y += kStep) {
    const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = kStep / 2; x < shot.width(); x += kStep) {
      const QRgb seen = row[x];
      const int distance = std::abs(qRed(seen) - kPhotoColour.red()) +
                           std::abs(qGreen(seen) - kPhotoColour.green()) +
                           std::abs(qBlue(seen) - kPhotoColour.blue());
      if (distance < 90 && ++matching >= kEnoughPoints) return true;
    }
  }
  return false;
}

double residentMegabytes(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return -1;
}

struct Run {
  double milliseconds = -1;
  double megabytes = -1;
};

// With DRAWLUME_PROBE_SHOTS set to a folder, the screen as it was when the photo was seen is kept
// there, to check what the probe counted.
Run runOnce(QScreen& screen, const QString& command, const QString& photo,
            const QString& shotName) {
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home.path());
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    environment.remove(QString::fromLatin1(variable));
  }
  QStringList arguments = QProcess::splitCommand(command);
  const QString program = arguments.takeFirst();
  arguments << photo;
  QProcess viewer;
  viewer.setProcessEnvironment(environment);
  viewer.setStandardOutputFile(QProcess::nullDevice());
  viewer.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  viewer.start(program, arguments);
  Run run;
  if (!viewer.waitForStarted(kTimeoutMs)) return run;
  while (clock.elapsed() < kTimeoutMs && viewer.state() == QProcess::Running) {
    const QImage shot = screen.grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (photoShown(shot)) {
      run.milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      run.megabytes = residentMegabytes(viewer.processId());
      const QString shots = qEnvironmentVariable("DRAWLUME_PROBE_SHOTS");
      if (!shots.isEmpty()) shot.save(shots + QLatin1Char('/') + shotName);
      break;
    }
    QThread::msleep(2);
  }
  viewer.terminate();
  if (!viewer.waitForFinished(5000)) {
    viewer.kill();
    viewer.waitForFinished(5000);
  }
  // The screen is empty again before the next program starts.
  QThread::msleep(300);
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: drawlume-viewer-probe RUNS PROGRAM...\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  QStringList commands;
  for (int i = 2; i < argc; ++i) commands << QString::fromLocal8Bit(argv[i]);
  QTemporaryDir folder;
  const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
  if (!writePhoto(photo)) {
    std::fprintf(stderr, "drawlume-viewer-probe: cannot write the photo\n");
    return 1;
  }
  QScreen& screen = *QGuiApplication::primaryScreen();
  std::vector<std::vector<Run>> results(static_cast<std::size_t>(commands.size()));
  for (int round = 0; round < runs; ++round) {
    for (qsizetype c = 0; c < commands.size(); ++c) {
      const Run run = runOnce(screen, commands[c], photo,
                              QStringLiteral("%1-%2.png").arg(round + 1).arg(c + 1));
      std::printf("round %d  %-40s %8.0f ms %8.0f MB\n", round + 1, qPrintable(commands[c]),
                  run.milliseconds, run.megabytes);
      std::fflush(stdout);
      results[static_cast<std::size_t>(c)].push_back(run);
    }
  }
  std::printf("\nmedians of %d runs (ratio to %s)\n", runs, qPrintable(commands.front()));
  double firstTime = 0;
  double firstMemory = 0;
  for (qsizetype c = 0; c < commands.size(); ++c) {
    std::vector<double> times;
    std::vector<double> memories;
    for (const Run& run : results[static_cast<std::size_t>(c)]) {
      times.push_back(run.milliseconds);
      memories.push_back(run.megabytes);
    }
    const double time = median(times);
    const double memory = median(memories);
    if (c == 0) {
      firstTime = time;
      firstMemory = memory;
    }
    std::printf("%-40s start to photo %6.0f ms (%.2f x)   resident %6.0f MB (%.2f x)\n",
                qPrintable(commands[c]), time, time / firstTime, memory, memory / firstMemory);
  }
  return 0;
}

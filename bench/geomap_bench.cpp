// The map: loading an 8-megapixel JPEG through the control against libjpeg decoding the
// same file alone, and one pan step of a 1920 x 1080 map with 25 calibration lines and
// 10^4 landmarks (target: under 16 ms, one frame at 60 Hz).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "orvikon/editions/clx/qgeomap.h"
#include "orvikon/editions/vcl/geomap.h"
#include "orvikon/rtl/textfile.h"

#include "bench_util.h"

namespace {

// Times picture loading and panning of the map control, with one generated JPEG as the common
// input. BigJpeg writes that file on its first call and then only returns its path; it also
// creates the Qt application, so both benchmarks have one before they build a map. The loading
// benchmark alternates the control with a bare libjpeg decode and sums the two times apart. The
// panning benchmark sets up calibration lines and landmarks first, and its timed loop only moves
// the top left corner.
void EnsureGuiApplication()
{
    if (QCoreApplication::instance()) return;
    // The last argument 0 keeps a platform already chosen in the environment; offscreen is just
    // the default, for machines without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps referring to argc and argv after its constructor returns, so they must
    // be static.
    static int argc = 1;
    static char name[] = "geomap-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = std::make_unique<QGuiApplication>(argc, argv).release();
    (void)app;
}

// A 3264 x 2448 picture (7.99 megapixels) of smooth colours, written once as JPEG.
const std::string& BigJpeg()
{
    static const std::string path = [] {
        EnsureGuiApplication();
        const std::string p = (std::filesystem::temp_directory_path() / "orv-geomap-bench.jpg").string();
        QImage image(3264, 2448, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 255 / 3264, y * 255 / 2448, (x + y) & 0xFF));
        image.save(QString::fromStdString(p), "JPG", 90);
        // atexit takes a plain function pointer, so the lambda cannot capture p and builds the
        // path again. The name must match the one above.
        std::atexit([] { std::filesystem::remove((std::filesystem::temp_directory_path() / "orv-geomap-bench.jpg")); });
        return p;
    }();
    return path;
}

double DecodeWithLibjpeg(const std::string& path)
{
    // The clock starts before the file is opened, so reading, decoding and allocating the pixels
    // all count.
    const auto t0 = orv::bench::Clock::now();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    // The colour space has to be set between these two calls: jpeg_read_header fills in the
    // defaults and jpeg_start_decompress fixes the output format.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The output size is known only after jpeg_start_decompress. Three bytes per pixel make 3264 *
    // 2448 * 3 = 23970816 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the
        // next row.
        JSAMPROW row = pixels.data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    benchmark::DoNotOptimize(pixels.data());
    return orv::bench::Milliseconds(t0, orv::bench::Clock::now());
}

void BM_LoadJpegVsLibjpeg(benchmark::State& state)
{
    const std::string& path = BigJpeg();
    orv::vcl::TGeoMap map(nullptr);
    double ours = 0, ref = 0;
    for (auto _ : state) {
        const auto t0 = orv::bench::Clock::now();
        map.SetMapImgName(path);
        ours += orv::bench::Milliseconds(t0, orv::bench::Clock::now());
        ref += DecodeWithLibjpeg(path);
    }
    orv::bench::Report(state, ours, ref, "libjpeg_ms");
}
BENCHMARK(BM_LoadJpegVsLibjpeg)->Unit(benchmark::kMillisecond);

const char* const kElements[] = {"Cross", "Square", "Triangle", "Circle", "ArrowFrom", "ArrowTo"};

// Both editions: the VCL one composes in a 15-bit picture.
template <class Map>
void BM_PanStep(benchmark::State& state)
{
    EnsureGuiApplication();
    Map map(nullptr);
    map.SetBounds(0, 0, 1920, 1080);
    map.SetMapImgName(BigJpeg());
    map.SetShowGrat(orv::sgPointsAndLines);
    // 13 parallels and 12 meridians, slightly curved, over the image.
    for (int i = 0; i < 13; ++i)
        for (int x : {0, 1600, 3200})
            map.AddCalibPoint(orv::gtlParallel, 60 - i, x, 100 + i * 180 + (x - 1600) * (x - 1600) / 200000);
    for (int i = 0; i < 12; ++i)
        for (int y : {0, 1200, 2400})
            map.AddCalibPoint(orv::gtlMeridian, i, 100 + i * 260 - (y - 1200) * (y - 1200) / 300000, y);
    // Landmarks read from a file: each AddLandMark would repaint.
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    const std::string file = (std::filesystem::temp_directory_path() / "orv-geomap-bench-marks.xml").string();
    {
        orv::TextFile f;
        f.Assign(file);
        f.Rewrite();
        f.WriteLn("<gmlandmarks sig=\"OrvikonPk\" vers=\"1.0\" id=\"b\">");
        // Latitudes from 48 to 60 and longitudes from 0 to 11 keep the landmarks within the
        // calibrated lines. As 6 is even, transp depends on the element: Cross, Triangle and
        // ArrowFrom get TRUE, the others FALSE.
        for (int i = 0; i < 10000; ++i)
            f.WriteLn("<landmark lat=\"" + std::to_string(48 + 12 * next()) + "\" long=\"" +
                      std::to_string(11 * next()) + "\" element=\"" + kElements[i % 6] + "\" transp=\"" +
                      (i % 2 == 0 ? "TRUE" : "FALSE") + "\" size=\"6\" dir=\"" + std::to_string(i % 360) +
                      "\" leng=\"12\" colorfg=\"00800000\" colorbg=\"0000FFFF\" />");
        f.WriteLn("</gmlandmarks>");
        f.Close();
    }
    // The id must equal the one written in the file's root element. After SkipWithError the timed
    // loop does not run.
    if (!map.LoadLandMarks(file, "b") || map.LandMarkCount() != 10000) state.SkipWithError("landmarks not read");
    std::filesystem::remove(file);
    int step = 0;
    for (auto _ : state) {
        // Successive corners always differ, so no step asks for the position the map already has.
        // Both coordinates stay below 1300, and 1299 + 1920 = 3219 is still within the picture's
        // width of 3264.
        map.SetTopLeft({(step * 37) % 1300, (step * 23) % 1300});
        ++step;
    }
    // Only printed beside the measured time; nothing is checked against it.
    state.counters["target_ms"] = 16;
}
BENCHMARK(BM_PanStep<orv::vcl::TGeoMap>)->Name("BM_PanStep")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep<orv::clx::TGeoMap>)->Name("BM_PanStepClx")->Unit(benchmark::kMillisecond);

}  // namespace

// The sections of the gallery, one file each. main calls them in this order: the random
// draws of a section follow from those before it. A section that writes files puts them
// into the folder out.
#pragma once

#include <string>

class QImage;
namespace orv {
class TBitmap;
class TControl;
}  // namespace orv

// Every picture of the gallery goes through one of these: it is written to Path.bmp, then
// read back with Qt and written to Path.png, and the line "picture: Path.bmp Path.png
// (W x H)" is printed. Path has no extension. The last form takes a Path.bmp that a
// control wrote itself (CopyToBMP).
void SavePicture(const orv::TBitmap& Picture, const std::string& Path);
void SavePicture(const QImage& Picture, const std::string& Path);
// Composes Control with its visible children into a bitmap of its edition (PaintTo).
void SavePicture(orv::TControl& Control, const std::string& Path);
void SavePicture(const std::string& Path);

void ShowMath1();
void ShowVector();
void ShowMatrix(const std::string& out);
void ShowStatis();
void ShowDstruct();
void ShowStringl(const std::string& out);
void ShowCdata();
void ShowCstruct(const std::string& out);
void ShowRunTime();
void ShowFourier();
void ShowKohonen(const std::string& out);
void ShowMarks(const std::string& out);
void ShowComponents(const std::string& out);
void ShowCanvas(const std::string& out);
// The sections from here on show controls in both editions: they run while main's
// QApplication exists.
void ShowControls(const std::string& out);
void ShowColourControls(const std::string& out);
void ShowRChart(const std::string& out);
void ShowPolChart(const std::string& out);
void ShowRChartData(const std::string& out);
void ShowMeter(const std::string& out);
void ShowPlot3D(const std::string& out);
void ShowRot3D(const std::string& out);
void ShowReplist(const std::string& out);
void ShowNumFields(const std::string& out);
void ShowVAzoRe(const std::string& out);
void ShowMolForm(const std::string& out);
void ShowChemGraph(const std::string& out);
void ShowGeoMap(const std::string& out);

/*
 * Trains a self-organising map: a grid of nodes, each with one weight per input, is pulled towards
 * the rows of a data matrix, so that neighbouring nodes come to resemble similar rows. The usual
 * path is to set the grid size, hand over the data, standardize it and train; ApplyIt then finds
 * the nearest node for a vector in original units. The means and deviations left by the
 * standardizing step link the two unit systems, so ApplyIt and GetWeight depend on them. Changing
 * a size or the data replaces the weights and thus discards earlier training. The XML half saves
 * settings, scaling and weights, but not the data, and undoes a read that fails midway.
 */
#include "orvikon/numerics/kohonen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orvikon/foundation/math1.h"
#include "orvikon/foundation/streams.h"
#include "orvikon/foundation/stringl.h"
#include "orvikon/foundation/univconst.h"
#include "orvikon/framework/properties.h"
#include "orvikon/framework/registry.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/matrix_p.h"
#include "orvikon/numerics/vector.h"
#include "orvikon/rtl/random.h"
#include "orvikon/rtl/stream.h"
#include "orvikon/rtl/stringlist.h"
#include "orvikon/rtl/system.h"
#include "orvikon/rtl/textfile.h"

namespace orv {

namespace {

constexpr std::string_view kXmlVersion = "6.0";
constexpr std::string_view kRoot = "kohonen";
// The largest weight count a file may ask for, as for the matrix files.
constexpr int64_t kMaxFileElements = int64_t{1} << 31;

// Start value of the nearest-node searches. These compare with a strict less-than, so a node wins
// once its squared distance is below this bound, and among equal distances the first one met stays
// the winner.
constexpr double kMaxDist = static_cast<double>(MaxDouble);

std::string RealText(double X)
{
    return strff(X, 23, -1);
}

std::string IntLine(std::string_view Name, int32_t N)
{
    return XMLElement(Name, std::to_string(N));
}

std::unique_ptr<TMat3D> CopyOf(const TMat3D& M)
{
    auto copy = std::make_unique<TMat3D>(M.NrCols(), M.NrRows(), M.NrPlanes());
    for (int32_t x = 1; x <= M.NrCols(); ++x)
        for (int32_t y = 1; y <= M.NrRows(); ++y)
            for (int32_t s = 1; s <= M.NrPlanes(); ++s)
                copy->SetVal(x, y, s, M.GetVal(x, y, s));
    return copy;
}

std::unique_ptr<TVector> CopyOf(const TVector& V)
{
    auto copy = std::make_unique<TVector>(V.NrElem());
    copy->Clone(&V);
    return copy;
}

// The columns (or rows) of a neighbourhood box around Win with radius R on a grid of N:
// clipped to 1..N, or wrapped around when Cyclic. Visit gets each grid index once.
template <class F>
void ForBoxRange(int32_t Win, int64_t R, int32_t N, bool Cyclic, F Visit)
{
    // One correction by N is enough because the radius is smaller than N. With Win 2, R 4 and N 10
    // the loop runs from -2 to 6 and visits 8, 9, 10, then 1 to 6.
    if (Cyclic) {
        // A radius of at most N div 2 - 1 keeps the 2R + 1 indices apart.
        for (int64_t c = Win - R; c <= Win + R; ++c)
            Visit(static_cast<int32_t>(c < 1 ? c + N : c > N ? c - N : c));
        return;
    }
    // The 64-bit arithmetic matters here: without wrapping, R is not limited to the grid and may
    // be near the 32-bit maximum, where Win + R would overflow. A negative R can put lo above hi,
    // and then nothing is visited.
    const int64_t lo = std::max<int64_t>(1, Win - R);
    const int64_t hi = std::min<int64_t>(N, Win + R);
    for (int64_t c = lo; c <= hi; ++c)
        Visit(static_cast<int32_t>(c));
}

// Limits a radius so that a wrapped box cannot meet itself. For N 10 a radius of 5 or more becomes
// 4, giving 9 distinct indices; for N 1 the limit would be -1 and is raised to 0, leaving the
// winner alone.
int64_t CyclicRadius(int64_t R, int32_t N)
{
    if (R >= N / 2) R = N / 2 - 1;
    return R < 0 ? 0 : R;
}

}  // namespace

// What a failed read puts back.
struct TKohonen::TSnapshot {
    // TakeSnapshot fills this struct by position, so the fields must keep the same order as its
    // initializer list. The data matrix is absent because reading a file does not touch it.
    int32_t initialNeighbors, nrOfTrnSteps, currentStep, sizeX, sizeY, nrOfInSens;
    double initialAlpha;
    std::string comment;
    bool cyclic;
    std::unique_ptr<TMat3D> weights;
    std::unique_ptr<TVector> means, stdDevs;
};

// ---- construction ---------------------------------------------------------------------

TKohonen::TKohonen(TComponent* AOwner)
    : TComponent(AOwner), weights_(std::make_unique<TMat3D>(1, 1, 1)), means_(std::make_unique<TVector>(1)),
      stdDevs_(std::make_unique<TVector>(1)), dataMat_(std::make_unique<TMatrix>(1, 1))
{
    // The member initializers build a 1 by 1 grid with one input, so the containers exist from the
    // start and the methods need no null tests.
    SetWeigtsToRandom();
}

TKohonen::~TKohonen() = default;

const TClassInfo& TKohonen::ClassInfo() const
{
    return StaticClassInfo();
}

const TClassInfo& TKohonen::StaticClassInfo()
{
    // clang-format off
    static const TClassInfo info(
        TClassBuilder<TKohonen>("TKohonen", TComponent::StaticClassInfo())
            .Property("InitialNeighbors", &TKohonen::InitialNeighbors, &TKohonen::SetInitialNeighbors)
            .Property("Comment", &TKohonen::Comment, &TKohonen::SetComment)
            .Property("NrOfTrnSteps", &TKohonen::NrOfTrnSteps, &TKohonen::SetNrOfTrnSteps)
            .Property("InitialAlpha", &TKohonen::InitialAlpha, &TKohonen::SetInitialAlpha)
            .Property("SizeX", &TKohonen::SizeX, &TKohonen::SetSizeX)
            .Property("SizeY", &TKohonen::SizeY, &TKohonen::SetSizeY)
            .Property("NrOfInSens", &TKohonen::NrOfInSens, &TKohonen::SetNrOfInSens)
            .Property("Cyclic", &TKohonen::Cyclic, &TKohonen::SetCyclic)
            .Event("OnFeedback", &TKohonen::OnFeedback));
    // clang-format on
    return info;
}

// Sizes below 1 are ignored. The new matrix is allocated before sizeX_ changes, so an allocation
// that throws leaves field and container in agreement. The old weights are dropped, even when N
// equals the current size.
void TKohonen::SetSizeX(int32_t N)
{
    if (N < 1) return;
    weights_ = std::make_unique<TMat3D>(N, sizeY_, nrOfInSens_);
    sizeX_ = N;
}

void TKohonen::SetSizeY(int32_t N)
{
    if (N < 1) return;
    weights_ = std::make_unique<TMat3D>(sizeX_, N, nrOfInSens_);
    sizeY_ = N;
}

void TKohonen::SetNrOfInSens(int32_t N)
{
    if (N < 1) return;
    // The four containers are built as locals first and moved in afterwards, since the moves
    // cannot throw; a failed allocation therefore leaves the old state whole. The data matrix is
    // replaced as well, so data has to be set again after this call.
    auto weights = std::make_unique<TMat3D>(sizeX_, sizeY_, N);
    auto data = std::make_unique<TMatrix>(N, nrOfData_);
    auto means = std::make_unique<TVector>(N);
    auto stdDevs = std::make_unique<TVector>(N);
    nrOfInSens_ = N;
    weights_ = std::move(weights);
    dataMat_ = std::move(data);
    means_ = std::move(means);
    stdDevs_ = std::move(stdDevs);
}

// ---- data and training ----------------------------------------------------------------

void TKohonen::SetDataMat(const TMatrix& M)
{
    // Columns of M are the inputs and rows are the training vectors. The component works on its
    // own copy, so standardizing leaves the caller's matrix alone. As in SetNrOfInSens, members
    // change after the last allocation has succeeded.
    auto data = std::make_unique<TMatrix>(M.NrCols(), M.NrRows());
    data->CopyFrom(&M, 1, 1, M.NrCols(), M.NrRows(), 1, 1);
    auto weights = std::make_unique<TMat3D>(sizeX_, sizeY_, M.NrCols());
    auto means = std::make_unique<TVector>(M.NrCols());
    auto stdDevs = std::make_unique<TVector>(M.NrCols());
    nrOfInSens_ = M.NrCols();
    nrOfData_ = M.NrRows();
    dataMat_ = std::move(data);
    weights_ = std::move(weights);
    means_ = std::move(means);
    stdDevs_ = std::move(stdDevs);
}

void TKohonen::StandardizeData()
{
    // Works in place on the component's copy. The two vectors receive the column statistics that
    // ApplyIt needs to scale new input the same way.
    dataMat_->StandardizeColumns(means_.get(), stdDevs_.get());
}

double TKohonen::GetWeight(int32_t x, int32_t y, int32_t s) const
{
    // Converts a weight back to the units of the original data. With mean 20, deviation 4 and
    // stored weight 0.5 the result is 22. A deviation of 0, as for a constant column, counts as 1,
    // and ApplyIt follows the same rule.
    const double sd = stdDevs_->GetVal(s);
    return static_cast<double>(means_->GetVal(s) +
                               static_cast<long double>(sd == 0 ? 1.0 : sd) * weights_->GetVal(x, y, s));
}

void TKohonen::SetWeigtsToRandom()
{
    TMat3D& w = *weights_;
    // Small values centred on zero: a Random result of 0.75 gives (0.75 - 0.5) * 0.2 = 0.05. The
    // loop order fixes which random number lands in which weight, so changing it alters the
    // outcome for a given generator state.
    for (int32_t x = 1; x <= w.NrCols(); ++x)
        for (int32_t y = 1; y <= w.NrRows(); ++y)
            for (int32_t s = 1; s <= w.NrPlanes(); ++s)
                w.SetVal(x, y, s, static_cast<double>((static_cast<long double>(Random()) - 0.5L) * 0.2L));
}

void TKohonen::Trainit()
{
    // Tested here although ContinueTraining tests it too, because otherwise a refused call would
    // already have overwritten the trained weights.
    if (nrOfTrnSteps_ == 0) throw EORVMath2Error("TKohonen: the number of training steps is zero");
    currentStep_ = 1;
    SetWeigtsToRandom();
    ContinueTraining();
}

// A schedule of zero steps would divide by zero; it is refused before anything changes.
void TKohonen::ContinueTraining()
{
    if (nrOfTrnSteps_ == 0) throw EORVMath2Error("TKohonen: the number of training steps is zero");
    // Clears a request left over from earlier, which would otherwise end this run after its first
    // pass.
    abortRequested_ = false;
    // The body runs at least once. Started by Trainit with 100 steps, the passes cover steps 1 to
    // 99; the factor of step 100 would be zero and move no weight. An abort request takes effect
    // between passes, after the step has been counted, so a later ContinueTraining resumes with
    // the next step.
    do {
        TrainingPass();
        DoFeedback(static_cast<double>(static_cast<long double>(currentStep_) * 100 / nrOfTrnSteps_));
        ++currentStep_;
    } while (!abortRequested_ && currentStep_ < nrOfTrnSteps_);
    abortRequested_ = false;
}

void TKohonen::TrainingPass()
{
    // The remaining share of the schedule; its square shrinks both radius and learning rate. With
    // 100 steps, 9 initial neighbours and step 50, f is 0.5, the radius 0.25 * 8 + 1 = 3 and the
    // rate a quarter of InitialAlpha. The subtraction is done in 64 bits because a current step
    // read from a file may be negative.
    const long double f = static_cast<long double>(nrOfTrnSteps_ - static_cast<int64_t>(currentStep_)) / nrOfTrnSteps_;
    const int64_t radius = Round(f * f * (static_cast<long double>(initialNeighbors_) - 1) + 1);
    currentNeighbors_ = static_cast<int32_t>(
        std::clamp<int64_t>(radius, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    currentAlpha_ = static_cast<double>(f * f * initialAlpha_);

    TMat3D& w = *weights_;
    const TMatrix& data = *dataMat_;
    const int32_t nx = w.NrCols(), ny = w.NrRows(), np = w.NrPlanes();
    // Squared Euclidean distance between node (x, y) and data row j. It reads the live weights, so
    // its result changes once the node has been adapted.
    auto distance = [&](int32_t x, int32_t y, int32_t j) {
        double d = 0;
        for (int32_t s = 1; s <= np; ++s) {
            const double diff = w.GetVal(x, y, s) - data.GetVal(s, j);
            d += diff * diff;
        }
        return d;
    };

    // The limited radii stay local, one for each axis, since a grid that is not square has
    // different limits; currentNeighbors_ keeps the scheduled value.
    int64_t rx = currentNeighbors_, ry = currentNeighbors_;
    if (cyclic_) {
        rx = CyclicRadius(rx, nx);
        ry = CyclicRadius(ry, ny);
    }
    int32_t winX = 1, winY = 1;
    // Weights are adapted after each row, so the next row is compared with the already moved nodes
    // and the row order influences the result.
    for (int32_t j = 1; j <= data.NrRows(); ++j) {
        double dmin = kMaxDist;
        for (int32_t x = 1; x <= nx; ++x)
            for (int32_t y = 1; y <= ny; ++y) {
                const double d = distance(x, y, j);
                if (d < dmin) {
                    dmin = d;
                    winX = x;
                    winY = y;
                }
            }
        ForBoxRange(winX, rx, nx, cyclic_, [&](int32_t x) {
            ForBoxRange(winY, ry, ny, cyclic_, [&](int32_t y) {
                // The influence falls with how much farther the node lies from the vector
                // than the winner, not with its distance on the grid.
                const long double h = 1 / (std::sqrt(static_cast<long double>(distance(x, y, j) - dmin)) + 1);
                // The winner has h = 1 and moves by the full rate. A node whose squared distance
                // exceeds the winner's by 9 gets h = 1 / (3 + 1) = 0.25; with rate 0.4 it moves a
                // tenth of the way, from 1 to 1.2 for a data value of 3. The root needs a
                // difference that is not negative, which holds because each node is visited once
                // and measured before it moves.
                const long double a = currentAlpha_ * h;
                for (int32_t s = 1; s <= np; ++s) {
                    const long double wv = w.GetVal(x, y, s);
                    w.SetVal(x, y, s, static_cast<double>(wv + a * (data.GetVal(s, j) - wv)));
                }
            });
        });
    }
}

void TKohonen::DoFeedback(double PercentDone)
{
    if (OnFeedback) OnFeedback(this, PercentDone);
}

// Finds the nearest node for V given in original units, scaling each element as the training data
// was scaled. Dist returns the squared distance in standardized units. WinX and WinY are written
// when a node beats the start value, so they keep the caller's values if none does, for instance
// when V contains a NaN.
void TKohonen::ApplyIt(const TVector& V, int32_t& WinX, int32_t& WinY, double& Dist) const
{
    const TMat3D& w = *weights_;
    Dist = kMaxDist;
    for (int32_t x = 1; x <= w.NrCols(); ++x)
        for (int32_t y = 1; y <= w.NrRows(); ++y) {
            double d = 0;
            for (int32_t s = 1; s <= w.NrPlanes(); ++s) {
                const double sd = stdDevs_->GetVal(s);
                const double centred = V.GetVal(s) - means_->GetVal(s);
                const double z = sd == 0 ? centred : centred / sd;
                const double diff = w.GetVal(x, y, s) - z;
                d += diff * diff;
            }
            if (d < Dist) {
                Dist = d;
                WinX = x;
                WinY = y;
            }
        }
}

// ---- XML file -------------------------------------------------------------------------

namespace {

// Shared by the file and stream writers, which differ in the Sink that takes each line. The sizes
// come before the meanstddev and cell elements because the reader sizes its containers at the
// first of these.
template <class Sink>
void WriteKohonenXml(const TKohonen& K, const TMat3D& W, const TVector& Means, const TVector& StdDevs,
                     const std::string& ID, Sink Line)
{
    Line(XMLRootTag(kRoot, kXmlVersion, XMLAttr("id", ID)));
    Line(XMLElement("comment", K.Comment()));
    Line(IntLine("sizex", K.SizeX()));
    Line(IntLine("sizey", K.SizeY()));
    Line(IntLine("nrinsens", K.NrOfInSens()));
    Line(IntLine("maxneighb", K.InitialNeighbors()));
    Line(IntLine("maxsteps", K.NrOfTrnSteps()));
    Line(XMLElement("maxalpha", RealText(K.InitialAlpha())));
    Line(IntLine("currentstep", K.CurrentStep()));
    Line(XMLElement("cyclic", BoolToStr(K.Cyclic(), 0)));
    for (int32_t s = 1; s <= K.NrOfInSens(); ++s)
        Line(XMLElement("meanstddev",
                        RealText(Means.GetVal(s)) + " " + RealText(StdDevs.GetVal(s)),
                        XMLAttr("ix", std::to_string(s))));
    for (int32_t x = 1; x <= K.SizeX(); ++x)
        for (int32_t y = 1; y <= K.SizeY(); ++y)
            for (int32_t s = 1; s <= K.NrOfInSens(); ++s)
                Line(XMLElement("cell",
                                RealText(W.GetVal(x, y, s)),
                                XMLAttr("ix", std::to_string(x)) + XMLAttr("iy", std::to_string(y)) +
                                    XMLAttr("is", std::to_string(s))));
    // Written out literally, so it has to change together with kRoot.
    Line("</kohonen>");
}

}  // namespace

void TKohonen::WriteToOpenXMLFile(TextFile& F, bool WithHeader, const std::string& ID) const
{
    WriteXMLPreamble(F, WithHeader, "TKohonen");
    WriteKohonenXml(*this, *weights_, *means_, *stdDevs_, ID, [&F](std::string_view line) { F.WriteLn(line); });
}

void TKohonen::WriteToXMLStream(TStream& Stream, bool WithHeader, const std::string& ID) const
{
    WriteXMLPreamble(Stream, WithHeader, "TKohonen");
    WriteKohonenXml(
        *this, *weights_, *means_, *stdDevs_, ID, [&Stream](std::string_view line) { WriteLnStream(Stream, line); });
}

void TKohonen::SaveAsXMLFile(const std::string& FileName, const std::string& ID) const
{
    TextFile F;
    F.Assign(FileName);
    F.Rewrite();
    WriteToOpenXMLFile(F, true, ID);
    F.Close();
}

bool TKohonen::LoadFromXMLFile(const std::string& FileName, const std::string& ID)
{
    TextFile F;
    F.Assign(FileName);
    // With checking off, a file that cannot be opened shows up in IOResult and leads to a false
    // return instead of an exception. Checking is on again before the reading starts.
    F.SetIOCheck(false);
    F.Reset();
    const bool opened = F.IOResult() == 0;
    F.SetIOCheck(true);
    if (!opened) return false;
    const bool ok = ReadFromOpenXMLFile(F, ID);
    F.Close();
    return ok;
}

bool TKohonen::ReadFromOpenXMLFile(TextFile& F, const std::string& ID)
{
    return ReadXml(&F, nullptr, ID);
}

bool TKohonen::ReadFromXMLStream(TStream& Stream, const std::string& ID)
{
    return ReadXml(nullptr, &Stream, ID);
}

std::unique_ptr<TKohonen::TSnapshot> TKohonen::TakeSnapshot() const
{
    // Deep copies, because the read overwrites the live containers in place. While a file is being
    // read, memory must hold the weights twice.
    return std::make_unique<TSnapshot>(TSnapshot{initialNeighbors_,
                                                 nrOfTrnSteps_,
                                                 currentStep_,
                                                 sizeX_,
                                                 sizeY_,
                                                 nrOfInSens_,
                                                 initialAlpha_,
                                                 comment_,
                                                 cyclic_,
                                                 CopyOf(*weights_),
                                                 CopyOf(*means_),
                                                 CopyOf(*stdDevs_)});
}

// Moves the containers out of S, so a snapshot can be restored once.
void TKohonen::Restore(TSnapshot& S)
{
    initialNeighbors_ = S.initialNeighbors;
    nrOfTrnSteps_ = S.nrOfTrnSteps;
    currentStep_ = S.currentStep;
    sizeX_ = S.sizeX;
    sizeY_ = S.sizeY;
    nrOfInSens_ = S.nrOfInSens;
    initialAlpha_ = S.initialAlpha;
    comment_ = std::move(S.comment);
    cyclic_ = S.cyclic;
    weights_ = std::move(S.weights);
    means_ = std::move(S.means);
    stdDevs_ = std::move(S.stdDevs);
}

// A failed read puts back the state before it, so that a damaged file cannot leave the
// grid sizes and the containers out of step.
bool TKohonen::ReadXml(TextFile* File, TStream* Stream, const std::string& ID)
{
    // Lets the first cell or meanstddev element of this read size the containers afresh.
    resizedThisRead_ = false;
    std::unique_ptr<TSnapshot> before = TakeSnapshot();
    const bool found = File != nullptr ? FindXMLRoot(*File, kRoot, ID) : FindXMLRoot(*Stream, kRoot, ID);
    // No field has been changed at this point, so the snapshot can simply be dropped.
    if (!found) return false;
    std::string attributes, content;
    int32_t result = 0;
    // ProcessXmlTag steers the loop: 0 goes on, 1 means the closing tag was reached, and -1 ends
    // the read as failed.
    while (result == 0) {
        const int32_t tag = File != nullptr ? ReadNextTagInTextFile(*File, kXmlTagNames, attributes, content)
                                            : ReadNextTagInStream(*Stream, kXmlTagNames, attributes, content);
        result = ProcessXmlTag(static_cast<TKohonenXMLTag>(tag), attributes, content);
    }
    // Sizes stated after the first cell, or a file without cells, still reach the
    // containers.
    if (result == 1 && ResizeContainersToFields()) return true;
    Restore(*before);
    return false;
}

bool TKohonen::ResizeContainersToFields()
{
    // The product is checked before anything is resized, so absurd sizes in a file are refused
    // rather than allocated. A grid of 10 by 8 with 4 inputs asks for 320 elements. If a later
    // Resize fails, the earlier ones have already taken effect; ReadXml then puts the old
    // containers back.
    const int64_t n = detail::CheckedElementCount({sizeX_, sizeY_, nrOfInSens_}, sizeof(double));
    if (n < 1 || n > kMaxFileElements) return false;
    return weights_->Resize(sizeX_, sizeY_, nrOfInSens_) && means_->Resize(nrOfInSens_) &&
           stdDevs_->Resize(nrOfInSens_);
}

bool TKohonen::ResizeWeightsOnce()
{
    if (resizedThisRead_) return true;
    // Set before the attempt, so the resize is tried once in a read. A failure needs no memory
    // here, as both callers answer it with -1, which ends the read.
    resizedThisRead_ = true;
    return ResizeContainersToFields();
}

int32_t TKohonen::ProcessXmlTag(TKohonenXMLTag Tag, const std::string& Attributes, const std::string& Content)
{
    // Scan position in Content, counted from 1. The scans advance it, which is how the meanstddev
    // case reads two numbers from one text: for "2.5 0.4" the second scan continues behind the
    // mean.
    int32_t pos = 1;
    switch (Tag) {
    case xmlSizeX:
        sizeX_ = detail::ParseMatXmlCount(Content);
        return 0;
    case xmlSizeY:
        sizeY_ = detail::ParseMatXmlCount(Content);
        return 0;
    case xmlNrInsens:
        nrOfInSens_ = detail::ParseMatXmlCount(Content);
        return 0;
    case xmlMaxNeighb:
        initialNeighbors_ = ScanDecimal(Content, pos);
        return 0;
    case xmlMaxSteps:
        nrOfTrnSteps_ = ScanDecimal(Content, pos);
        return 0;
    case xmlCurStep:
        currentStep_ = ScanDecimal(Content, pos);
        return 0;
    case xmlMaxAlpha:
        return detail::ScanMatXmlValue(Content, pos, initialAlpha_, true) ? 0 : -1;
    case xmlComment:
        comment_ = Content;
        return 0;
    case xmlCyclic:
        // Upper and lower case are treated alike, and a text other than "true" switches wrapping
        // off rather than failing the read.
        cyclic_ = LowerCase(Content) == "true";
        return 0;
    case xmlCell: {
        double v = 0;
        // A value that is no number fails the read (which then puts everything back).
        if (!ResizeWeightsOnce() || !detail::ScanMatXmlValue(Content, pos, v, true)) return -1;
        weights_->SetVal(detail::MatXmlIndex(Attributes, "ix"),
                         detail::MatXmlIndex(Attributes, "iy"),
                         detail::MatXmlIndex(Attributes, "is"),
                         v);
        return 0;
    }
    case xmlMeanStdDev: {
        if (!ResizeWeightsOnce()) return -1;
        const int32_t s = detail::MatXmlIndex(Attributes, "ix");
        double mean = 0, sd = 0;
        // Both numbers are scanned before either is stored, so a pair with an unreadable deviation
        // does not leave a new mean beside an old deviation.
        if (!detail::ScanMatXmlValue(Content, pos, mean, true) || !detail::ScanMatXmlValue(Content, pos, sd, true))
            return -1;
        means_->SetVal(s, mean);
        stdDevs_->SetVal(s, sd);
        return 0;
    }
    case xmlEndKohonen:
        return 1;
    case xmlInvalid:
        return -1;
    }
    return -1;
}

void RegisterKohonen()
{
    RegisterComponents(PackagePalettePage, {&TKohonen::StaticClassInfo()});
}

}  // namespace orv

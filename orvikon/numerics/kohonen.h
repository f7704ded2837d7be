// Kohonen: the self-organising map component. TKohonen fits a SizeX x SizeY grid of weight
// vectors (NrOfInSens components each) to the rows of a training matrix by winner search
// and neighbourhood update under a shrinking radius and learning rate, classifies new
// vectors by their nearest node, and saves the map with its schedule and standardisation
// statistics as an XML file of the house layout.
//
//   TKohonen map(nullptr);
//   map.SetSizeX(8); map.SetSizeY(8);
//   map.SetDataMat(data);          // one training vector per row
//   map.StandardizeData();
//   map.Trainit();
//   map.ApplyIt(v, x, y, dist);
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "orvikon/framework/component.h"
#include "orvikon/numerics/math2.h"
#include "orvikon/rtl/exception.h"

namespace orv {

class TMatrix;
class TMat3D;
class TVector;
class TStream;
class TextFile;

// Called once per training pass with the share of the schedule done, in percent.
using TKHFeedbackEvent = std::function<void(TObject* Sender, double PercentDone)>;

class TKohonen : public TComponent {
public:
    // The elements of the map's XML file, indexing kXmlTagNames.
    enum TKohonenXMLTag : uint8_t {
        xmlSizeX,
        xmlSizeY,
        xmlComment,
        xmlNrInsens,
        xmlMaxNeighb,
        xmlMaxSteps,
        xmlMaxAlpha,
        xmlCurStep,
        xmlCyclic,
        xmlCell,
        xmlMeanStdDev,
        xmlEndKohonen,
        xmlInvalid
    };
    static constexpr std::array<std::string_view, 13> kXmlTagNames = {"sizex",
                                                                      "sizey",
                                                                      "comment",
                                                                      "nrinsens",
                                                                      "maxneighb",
                                                                      "maxsteps",
                                                                      "maxalpha",
                                                                      "currentstep",
                                                                      "cyclic",
                                                                      "cell",
                                                                      "meanstddev",
                                                                      "/kohonen",
                                                                      "invalidtag"};

    // A 1 x 1 map of one component with one random weight (one draw of the process-wide
    // generator), one zero training vector, schedule 2 / 200 / 1.0, not cyclic.
    explicit TKohonen(TComponent* AOwner);
    ~TKohonen() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // ---- Published properties (no declared defaults) -------------------------------------
    // Neighbourhood radius at the start of training.
    int32_t InitialNeighbors() const { return initialNeighbors_; }
    void SetInitialNeighbors(int32_t Value) { initialNeighbors_ = Value; }
    // Free text stored in the file.
    const std::string& Comment() const { return comment_; }
    void SetComment(const std::string& Value) { comment_ = Value; }
    // Steps of the schedule; training with 0 raises EORVMath2Error.
    int32_t NrOfTrnSteps() const { return nrOfTrnSteps_; }
    void SetNrOfTrnSteps(int32_t Value) { nrOfTrnSteps_ = Value; }
    // Learning rate at the start of training.
    double InitialAlpha() const { return initialAlpha_; }
    void SetInitialAlpha(double Value) { initialAlpha_ = Value; }
    // Grid size; values below 1 are ignored, others zero the weights.
    int32_t SizeX() const { return sizeX_; }
    void SetSizeX(int32_t N);
    int32_t SizeY() const { return sizeY_; }
    void SetSizeY(int32_t N);
    // Components per vector; values below 1 are ignored, others replace the weights, the
    // training data and the statistics by zeros.
    int32_t NrOfInSens() const { return nrOfInSens_; }
    void SetNrOfInSens(int32_t N);
    // The grid wraps around at its edges (a torus).
    bool Cyclic() const { return cyclic_; }
    void SetCyclic(bool Value) { cyclic_ = Value; }
    TKHFeedbackEvent OnFeedback;

    // ---- State ---------------------------------------------------------------------------
    int32_t NrOfData() const { return nrOfData_; }
    int32_t CurrentStep() const { return currentStep_; }
    int32_t CurrentNeighbors() const { return currentNeighbors_; }
    double CurrentAlpha() const { return currentAlpha_; }
    // w(x, y, s) in standardised units at column x, row y, plane s.
    const TMat3D& Weights() const { return *weights_; }
    const TVector& Means() const { return *means_; }
    const TVector& StdDevs() const { return *stdDevs_; }
    // The training vectors, one per row.
    const TMatrix& DataMat() const { return *dataMat_; }

    // ---- Data and training ---------------------------------------------------------------
    // Copies M as the training data (NrOfInSens := its columns, NrOfData := its rows) and
    // zeroes the weights and statistics.
    void SetDataMat(const TMatrix& M);
    // Standardises every column of the training data with a positive variance; Means and
    // StdDevs receive each column's mean and standard deviation.
    void StandardizeData();
    // Means[s] + f x w(x, y, s) with f = StdDevs[s], or 1 where that is 0 (as ApplyIt
    // scales); 0 outside the dimensions.
    double GetWeight(int32_t x, int32_t y, int32_t s) const;
    // Every weight := (r - 0.5) x 0.2 with r drawn from the process-wide generator, x
    // outer, y, then s innermost.
    void SetWeigtsToRandom();
    // CurrentStep := 1, random weights, then ContinueTraining.
    void Trainit();
    // Training passes from CurrentStep while CurrentStep < NrOfTrnSteps (at least one),
    // OnFeedback after each. Raises EORVMath2Error, changing nothing, when NrOfTrnSteps is 0.
    void ContinueTraining();
    // Ends a running training after its current pass.
    void AbortTraining() { abortRequested_ = true; }
    void DoFeedback(double PercentDone);
    // The node nearest to V in standardised units: Dist is the squared distance; WinX and
    // WinY stay as they are when no node is nearer than MaxDouble.
    void ApplyIt(const TVector& V, int32_t& WinX, int32_t& WinY, double& Dist) const;

    // ---- XML file ------------------------------------------------------------------------
    // The file of the house layout with the root "kohonen". Text-file errors raise
    // EInOutError.
    void WriteToOpenXMLFile(TextFile& F, bool WithHeader, const std::string& ID) const;
    void WriteToXMLStream(TStream& Stream, bool WithHeader, const std::string& ID) const;
    void SaveAsXMLFile(const std::string& FileName, const std::string& ID) const;
    // The first map whose identifier equals ID (ASCII case ignored; any when empty). True
    // only when the closing "/kohonen" was read; on false the component is as it was
    // before the read (no map found, an unknown element, a premature end, or sizes that
    // are below 1 or too large).
    [[nodiscard]] bool ReadFromOpenXMLFile(TextFile& F, const std::string& ID);
    [[nodiscard]] bool ReadFromXMLStream(TStream& Stream, const std::string& ID);
    [[nodiscard]] bool LoadFromXMLFile(const std::string& FileName, const std::string& ID);
    // The element handler of the readers: 0 go on, 1 end of the map, -1 error.
    int32_t ProcessXmlTag(TKohonenXMLTag Tag, const std::string& Attributes, const std::string& Content);

private:
    struct TSnapshot;
    void TrainingPass();
    // Gives the containers the sizes the fields hold (overlap kept); false when the sizes
    // are not acceptable for a file or memory runs out.
    bool ResizeContainersToFields();
    bool ResizeWeightsOnce();
    // Reads from File or else from Stream.
    bool ReadXml(TextFile* File, TStream* Stream, const std::string& ID);
    std::unique_ptr<TSnapshot> TakeSnapshot() const;
    void Restore(TSnapshot& S);

    int32_t initialNeighbors_ = 2;
    std::string comment_;
    int32_t currentNeighbors_ = 0;
    int32_t nrOfTrnSteps_ = 200;
    int32_t currentStep_ = 0;
    double initialAlpha_ = 1.0;
    double currentAlpha_ = 0;
    std::unique_ptr<TMat3D> weights_;
    int32_t sizeX_ = 1;
    int32_t sizeY_ = 1;
    int32_t nrOfInSens_ = 1;
    int32_t nrOfData_ = 1;
    std::unique_ptr<TVector> means_;
    std::unique_ptr<TVector> stdDevs_;
    bool cyclic_ = false;
    bool resizedThisRead_ = false;
    bool abortRequested_ = false;
    std::unique_ptr<TMatrix> dataMat_;
};

// The unit's Register: puts TKohonen on the palette page "ORV".
void RegisterKohonen();

}  // namespace orv

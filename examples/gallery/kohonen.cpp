// Kohonen: a 4 x 4 map trained on two clusters of points classifies a new point; the map
// is saved as XML.
#include "orvikon/numerics/kohonen.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "orvikon/foundation/math1.h"
#include "orvikon/numerics/matrix.h"
#include "orvikon/numerics/vector.h"
#include "orvikon/rtl/random.h"

#include "gallery.h"

// Trains a small map on 40 two-column rows drawn around two centres, then asks it for the node
// nearest to a new point and prints that node's weights. The data must be set before it is
// standardized, and both come before training.
void ShowKohonen(const std::string& out)
{
    orv::TMatrix points(2, 40);
    for (int32_t r = 1; r <= points.NrRows(); ++r) {
        // Rows 1 to 20 fall in 1.0 to 1.5 and rows 21 to 40 in 5.0 to 5.5, in both columns, so the
        // probe (5.2, 5.1) lies within the second cluster.
        const double centre = r <= 20 ? 1.0 : 5.0;
        points.SetVal(1, r, centre + orv::Random() * 0.5);
        points.SetVal(2, r, centre + orv::Random() * 0.5);
    }
    orv::TKohonen map(nullptr);
    map.SetSizeX(4);
    map.SetSizeY(4);
    map.SetDataMat(points);
    map.StandardizeData();
    map.SetNrOfTrnSteps(50);
    map.Trainit();
    orv::TVector probe(2);
    probe.SetVal(1, 5.2);
    probe.SetVal(2, 5.1);
    int32_t winX = 0, winY = 0;
    double winDist = 0;
    map.ApplyIt(probe, winX, winY, winDist);
    map.SaveAsXMLFile(out + "/kohonen.xml", "clusters");
    std::printf("Kohonen map: (5.2, 5.1) falls on node (%d, %d), weights there (%s, %s); saved to %s/kohonen.xml\n",
                winX,
                winY,
                orv::strff(map.GetWeight(winX, winY, 1), 0, 2).c_str(),
                orv::strff(map.GetWeight(winX, winY, 2), 0, 2).c_str(),
                out.c_str());
}

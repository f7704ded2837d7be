// Compiled by the layer checks with one layer's own include flags: it includes the one
// header the check names (ORV_PROBE_HEADER) and nothing else.
#include ORV_PROBE_HEADER

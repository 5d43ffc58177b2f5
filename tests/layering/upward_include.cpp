// Built only by the layering tests, as part of a layer, with a header of the
// layer above it: the build must fail because the header is not found.
#include UPWARD_HEADER

#pragma once
// The negative status codes of the model-data base functions (besides those of HDF5 itself).

enum : int {
  ZRDF_ERR_NOT_HDF5 = -4001,     // not an HDF5 file
  ZRDF_ERR_NOT_ZRDF = -4002,     // HDF5, but no readable "File Type" equal to "Zrdf"
  ZRDF_ERR_NOT_SIMPLE = -4101,   // dataspace not simple (or, one string: rank not 1)
  ZRDF_ERR_WRONG_CLASS = -4201,  // datatype class not the one asked for
  ZRDF_ERR_NOT_ONE = -4301,      // one string: extent not 1; hyperslab: selection not valid
  ZRDF_ERR_EXTENT = -4304,       // rank, count or width mismatch
};

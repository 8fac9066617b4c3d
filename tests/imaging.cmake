# SPDX-License-Identifier: GPL-3.0-or-later
bb_add_test(tst_wmfplayer SOURCES tst_wmfplayer.cpp LIBS bb_imaging)
bb_add_test(tst_pictureloader SOURCES tst_pictureloader.cpp LIBS bb_imaging)
bb_add_test(tst_decodecost SOURCES tst_decodecost.cpp LIBS bb_imaging)
bb_add_test(tst_loaderlimits SOURCES tst_loaderlimits.cpp LIBS bb_imaging)
bb_add_test(tst_picturedecoder SOURCES tst_picturedecoder.cpp LIBS bb_imaging)
bb_add_test(tst_wmflimits SOURCES tst_wmflimits.cpp support/hostilewmf.h LIBS bb_imaging)
bb_add_test(tst_photos SOURCES tst_photos.cpp LIBS bb_imaging)

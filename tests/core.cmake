# tests of this area are added here
bb_add_test(tst_nameparts SOURCES tst_nameparts.cpp LIBS bb_core)
bb_add_test(tst_layout SOURCES tst_layout.cpp LIBS bb_core)
bb_add_test(tst_headerprobe SOURCES tst_headerprobe.cpp LIBS bb_core)
bb_add_test(tst_statusline SOURCES tst_statusline.cpp LIBS bb_core)
bb_add_test(tst_settingsreader SOURCES tst_settingsreader.cpp LIBS bb_core)
bb_add_test(tst_freename SOURCES tst_freename.cpp LIBS bb_core)
bb_add_test(tst_slideshow SOURCES tst_slideshow.cpp LIBS bb_core)

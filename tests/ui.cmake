bb_add_test(tst_form1_startup SOURCES tst_form1_startup.cpp support/fakeservices.h support/testmain.h LIBS bb_ui)
bb_add_test(tst_form1_picture SOURCES tst_form1_picture.cpp support/fakeservices.h LIBS bb_ui)
bb_add_test(tst_form1_rename SOURCES tst_form1_rename.cpp support/fakeservices.h LIBS bb_ui)
bb_add_test(tst_form1_settings SOURCES tst_form1_settings.cpp support/fakeservices.h LIBS bb_ui)

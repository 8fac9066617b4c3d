# tests of this area are added here
bb_add_test(tst_runtimeerror SOURCES tst_runtimeerror.cpp LIBS bb_platform)
bb_add_test(tst_numbertext SOURCES tst_numbertext.cpp LIBS bb_platform)
bb_add_test(tst_fileservice SOURCES tst_fileservice.cpp LIBS bb_platform)
bb_add_test(tst_namebytes SOURCES tst_namebytes.cpp LIBS bb_platform)
bb_add_test(tst_atomicfile SOURCES tst_atomicfile.cpp support/smalldisk.h LIBS bb_platform)
bb_add_test(tst_mounts SOURCES tst_mounts.cpp LIBS bb_platform)
bb_add_test(tst_commandline SOURCES tst_commandline.cpp LIBS bb_platform)
bb_add_test(tst_settingslocation SOURCES tst_settingslocation.cpp LIBS bb_platform)

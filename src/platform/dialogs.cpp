int bv_platform_anchor = 0;

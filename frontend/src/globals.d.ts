/** True in test builds (and unit tests): the pages under src/testPages exist. Set by vite.config.ts. */
declare const __MATHLOOM_TEST_PAGES__: boolean;

// How long a browser test waits for a page's first load.

/**
 * A page's first load, up to its first join to the relay: its code, and for the control room its
 * database and programme too. A loaded machine can take several times Playwright's default for
 * that; every other wait keeps the default, so that a slow answer to an action still fails.
 */
export const PAGE_LOAD_TIMEOUT_MS = 15_000;

/** The options of an expectation that waits for a page's first load. */
export const untilLoaded = { timeout: PAGE_LOAD_TIMEOUT_MS } as const;

// Whether laid-out text is whole: every line box each text takes, checked against the box it must
// stay in. Each problem comes back as text, so a failing test says which line went where.
import type { Page } from "@playwright/test";

/** Every way a line of the stage display's current text is cut or covered; empty when whole. */
export function stageTextProblems(page: Page) {
  return page.evaluate(() => {
    const area = document.querySelector("[data-stage-current]")!.getBoundingClientRect();
    const banner = document.querySelector("[data-stage-message]")?.getBoundingClientRect();
    const next = document.querySelector("[data-stage-next]")!.getBoundingClientRect();
    const problems: string[] = [];
    const texts = document.createTreeWalker(
      document.querySelector("[data-stage-current]")!,
      NodeFilter.SHOW_TEXT,
    );
    for (let node = texts.nextNode(), n = 1; node; node = texts.nextNode(), n++) {
      const range = document.createRange();
      range.selectNodeContents(node);
      // One box per line the text takes once laid out.
      for (const box of range.getClientRects()) {
        const where = `text ${n} (${Math.round(box.top)}–${Math.round(box.bottom)})`;
        if (box.top < area.top - 0.5 || box.bottom > area.bottom + 0.5)
          problems.push(
            `${where} outside the area ${Math.round(area.top)}–${Math.round(area.bottom)}`,
          );
        if (box.left < area.left - 0.5 || box.right > area.right + 0.5)
          problems.push(`${where} wider than the area`);
        if (banner && box.top < banner.bottom) problems.push(`${where} under the banner`);
        if (box.bottom > next.top) problems.push(`${where} under the next box`);
      }
    }
    return problems;
  });
}

/**
 * Every line of the projected song slide that leaves the picture, even in part; empty when whole.
 * The newest layer is checked (a transition keeps the one before under it).
 */
export function slideTextProblems(page: Page) {
  return page.evaluate(() => {
    const slides = document.querySelectorAll("[data-slide-kind='song']");
    const slide = slides[slides.length - 1];
    const picture = document.querySelector("[data-stage]")!.getBoundingClientRect();
    const problems: string[] = [];
    const texts = document.createTreeWalker(slide, NodeFilter.SHOW_TEXT);
    for (let node = texts.nextNode(), n = 1; node; node = texts.nextNode(), n++) {
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const box of range.getClientRects()) {
        const where = `text ${n} (${Math.round(box.left)},${Math.round(box.top)})`;
        if (
          box.top < picture.top - 0.5 ||
          box.bottom > picture.bottom + 0.5 ||
          box.left < picture.left - 0.5 ||
          box.right > picture.right + 0.5
        )
          problems.push(`${where} outside the picture`);
      }
    }
    return problems;
  });
}

// The follow page: the words on air for the congregation's phones. Plain DOM over the page's
// live subscription, so the page loads without React on a weak phone.
import "./follow.css";
import { LiveSubscription, type LiveSnapshot } from "../sync/liveSubscription";
import {
  FOLLOW_FONT_SIZES_PX,
  readFollowPrefs,
  stepSize,
  writeFollowPrefs,
  type FollowPrefs,
} from "./followPrefs";
import { announcement, followView, type FollowLanguage, type FollowView } from "./followView";

const PAGE_TITLE = "TaveluneLive — paroles";
const THEME_COLORS = { dark: "#000000", light: "#ffffff" } as const;

function el<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  props: Partial<HTMLElementTagNameMap[K]> = {},
  ...children: Array<Node | string>
): HTMLElementTagNameMap[K] {
  const node = Object.assign(document.createElement(tag), props);
  node.append(...children);
  return node;
}

function toolButton(text: string, label: string, onClick: () => void): HTMLButtonElement {
  const button = el("button", { type: "button", className: "follow-tool", textContent: text });
  button.setAttribute("aria-label", label);
  button.addEventListener("click", onClick);
  return button;
}

function blockNode(b: FollowView["blocks"][number]): HTMLElement {
  const section = el("section", { className: "follow-block" });
  if (b.reference || b.version) {
    const ref = [b.reference, b.version].filter(Boolean).join(" · ");
    section.append(el("p", { className: "follow-ref", textContent: ref }));
  }
  for (const line of b.lines)
    section.append(el("p", { className: "follow-line", textContent: line }));
  return section;
}

export function startFollowPage(root: HTMLElement): void {
  document.title = PAGE_TITLE;
  const prefersLight = window.matchMedia?.("(prefers-color-scheme: light)").matches ?? false;
  let prefs: FollowPrefs = readFollowPrefs(prefersLight);
  const subscription = new LiveSubscription("output");

  const words = el("article", { className: "follow-words" });
  words.dataset.followWords = "";
  const live = el("div", { className: "follow-announce" });
  live.setAttribute("aria-live", "polite");
  live.dataset.followAnnounce = "";
  const status = el("p", { className: "follow-status", hidden: true });
  status.setAttribute("role", "status");
  const languages = el("div", { className: "follow-languages", hidden: true });
  languages.setAttribute("role", "group");
  languages.setAttribute("aria-label", "Langue");

  const smaller = toolButton("A−", "Texte plus petit", () =>
    setPrefs({ sizeIndex: stepSize(prefs.sizeIndex, -1) }),
  );
  const larger = toolButton("A+", "Texte plus grand", () =>
    setPrefs({ sizeIndex: stepSize(prefs.sizeIndex, 1) }),
  );
  const theme = toolButton("", "", () =>
    setPrefs({ theme: prefs.theme === "dark" ? "light" : "dark" }),
  );
  const bar = el(
    "header",
    { className: "follow-bar" },
    languages,
    el("div", { className: "follow-tools" }, smaller, larger, theme),
  );
  const main = el("main", { className: "follow" }, bar, status, words, live);
  root.replaceChildren(main);

  let shownView = "";
  let shownVersions = "";
  let announcedKey: string | undefined;
  let everOnline = false;

  function setPrefs(change: Partial<FollowPrefs>) {
    prefs = { ...prefs, ...change };
    writeFollowPrefs(prefs);
    applyPrefs();
    render(subscription.snapshot);
  }

  function applyPrefs() {
    const size = FOLLOW_FONT_SIZES_PX[prefs.sizeIndex];
    main.style.setProperty("--follow-size", `${size}px`);
    main.dataset.followSize = String(size);
    document.documentElement.dataset.followTheme = prefs.theme;
    document
      .querySelector('meta[name="theme-color"]')
      ?.setAttribute("content", THEME_COLORS[prefs.theme]);
    smaller.disabled = prefs.sizeIndex === 0;
    larger.disabled = prefs.sizeIndex === FOLLOW_FONT_SIZES_PX.length - 1;
    const light = prefs.theme === "light";
    theme.textContent = light ? "☾" : "☀";
    theme.setAttribute("aria-label", light ? "Mode sombre" : "Mode clair");
  }

  function renderLanguages(versions: FollowView["versions"]) {
    const key = versions ? `${versions.join("|")}|${prefs.language}` : "";
    if (key === shownVersions) return;
    shownVersions = key;
    languages.hidden = !versions;
    if (!versions) return languages.replaceChildren();
    const options: Array<[FollowLanguage, string]> = [
      ["first", versions[0]],
      ["second", versions[1]],
      ["both", "Les deux"],
    ];
    languages.replaceChildren(
      ...options.map(([language, text]) => {
        const button = el("button", {
          type: "button",
          className: "follow-tool",
          textContent: text,
        });
        button.setAttribute("aria-pressed", String(prefs.language === language));
        button.addEventListener("click", () => setPrefs({ language }));
        return button;
      }),
    );
  }

  function renderStatus(snapshot: LiveSnapshot) {
    if (snapshot.status === "online") everOnline = true;
    const text =
      snapshot.status === "online"
        ? ""
        : everOnline
          ? "Connexion perdue : reconnexion…"
          : "Connexion…";
    status.hidden = text === "";
    status.textContent = text;
  }

  function render(snapshot: LiveSnapshot) {
    if (snapshot.status === "denied") return renderDenied();
    renderStatus(snapshot);
    const view = followView(snapshot.state, prefs.language);
    renderLanguages(view.versions);
    // Only a change of the words touches the page: the timer and other fields change often.
    const serial = JSON.stringify(view.blocks);
    if (serial !== shownView) {
      shownView = serial;
      words.replaceChildren(...view.blocks.map(blockNode));
      words.classList.toggle("follow-empty", view.blocks.length === 0);
    }
    if (view.key !== announcedKey) {
      announcedKey = view.key;
      live.textContent = announcement(view);
    }
  }

  function renderDenied() {
    subscription.stop();
    root.replaceChildren(
      el(
        "main",
        { className: "follow follow-denied" },
        el("h1", { textContent: "Lien de suivi invalide" }),
        el("p", {
          textContent:
            "La clé de ce lien est absente ou a été changée : scannez à nouveau le QR code.",
        }),
      ),
    );
  }

  applyPrefs();
  subscription.subscribe(() => render(subscription.snapshot));
  subscription.start();
  render(subscription.snapshot);
}

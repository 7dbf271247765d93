// A live item of three slides for the remote's tests; the second has an empty excerpt.
import type { ItemSummary } from "../../sync/liveState";

export const sampleItem: ItemSummary = {
  id: "item-1",
  title: "Grâce infinie",
  slides: [
    { id: "s1", label: "Couplet 1", section: "verse", excerpt: "Grâce infinie, ô quel beau son" },
    { id: "s2", label: "Refrain", section: "chorus", excerpt: "" },
    { id: "s3", label: "Couplet 2", section: "verse", excerpt: "Par elle j'ai trouvé la paix" },
  ],
};

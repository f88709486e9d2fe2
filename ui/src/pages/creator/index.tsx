import { useEffect } from 'react';

import { usePassingProps } from '../../state';
import { MainLayout } from '../frame';

// The editors arrive with the creator's own work; the navigation keeps the entry from the
// first visit on.
export default function CreatorPage() {
  const { setShowCreatorPage } = usePassingProps();
  useEffect(() => setShowCreatorPage(true), [setShowCreatorPage]);
  return <MainLayout />;
}

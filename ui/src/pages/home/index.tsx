import { MainLayout } from '../frame';

// The selection and the function bar arrive with the home page's own work.
export default function HomePage() {
  return <MainLayout />;
}
